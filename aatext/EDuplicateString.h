#pragma once

#include <stdexcept>

// Raised when a label is renamed to a name another label of its list has.
class EDuplicateString : public std::runtime_error {
 public:
  EDuplicateString() : std::runtime_error("Duplicate string!") {}
};
