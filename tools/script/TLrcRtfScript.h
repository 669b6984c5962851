#pragma once

class TTntCustomRichEdit_Rx;

// The words of a dictation document without its time tags: a copy of the document, its lines
// tidied into paragraphs or one line per tag, every tag removed. The document itself is never
// changed.
class TLrcRtfScript {
 public:
  // `result` receives the script as rich text. In line mode a blank after a tag goes with it.
  static void MakeScript(const TTntCustomRichEdit_Rx &document, bool paragraphs,
                         TTntCustomRichEdit_Rx &result);
};
