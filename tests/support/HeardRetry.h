#pragma once

#include <string>

// Sound is heard in real time, so a test may play a thing once more when what
// it heard was wrong, once in a whole run of its program: each retry is told
// (with what was wrong), and a second one in the program fails the test, as a
// fault that spoils a share of the plays is a fault, not chance.
namespace HeardRetry {

// Tells that a play heard wrong (`what`) is played again and says yes, the
// first time in this program; later, tells that and says no: the caller then
// judges what it heard.
bool Allow(const std::string &what);

}  // namespace HeardRetry
