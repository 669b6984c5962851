/*
 * Starts each new parameter object with three lines carrying font and alignment tags.
 */
#include "aatext/TTextParamW.h"

TTextParamW::TTextParamW(TAAGraphicControlW *control) : TCustomTextParamW(control) {
  SetLines({QStringLiteral("<Title1><Center>Sonvera"), QStringLiteral("<Text1>Anti-aliased text"),
            QStringLiteral("<Text2><Right>字型設定")});
}
