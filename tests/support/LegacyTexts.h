/*
 * Holds sample texts, a table that pairs them with legacy encodings, and the helpers that turn
 * them into input for tests. Lines splits a text into captions, Srt wraps captions as the text of
 * a subtitle file, and IconvEncode turns a string into the bytes of a named encoding. An entry of
 * kEncoded can thus go through Lines and Srt and then, with its own iconv name, through
 * IconvEncode. Everything is constant or inline and keeps no state, so many test sources can
 * include it.
 */
#pragma once

// Subtitle lines in the languages whose legacy 8-bit code pages learners meet,
// each with the encodings such files come in: the Windows code page and
// glibc's iconv name. The texts are several lines of ordinary speech, as much
// as a short subtitle file holds, so a detector has what a real file gives it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <iconv.h>

namespace LegacyTexts {

// Both pointers go to string literals, which live as long as the program, so copies of a Language
// stay valid.
struct Language {
  const char *name;
  // No newline follows the last line: Lines would turn it into an extra empty string, and Srt into
  // a caption without words.
  const char *lines;  // UTF-8, one subtitle line each
};

// Six lines, so Lines gives six strings. An encoding paired with this text needs ё as well (идём
// in the third line).
inline constexpr Language kRussian = {"Russian",
                                      "Доброе утро! Как вы спали?\n"
                                      "Спасибо, хорошо. А вы?\n"
                                      "Сегодня мы идём в музей, а потом в театр.\n"
                                      "Я не знаю, где находится эта улица.\n"
                                      "Подождите меня у входа, я скоро вернусь.\n"
                                      "Это была очень интересная книга, правда?"};

// The last two lines bring in ї, є and ґ, which the first six lack. Without them і would be the
// only letter here that Russian does not use.
inline constexpr Language kUkrainian = {"Ukrainian",
                                        "Доброго ранку! Як ви спали?\n"
                                        "Дякую, добре. А ви?\n"
                                        "Сьогодні ми йдемо до музею, а потім до театру.\n"
                                        "Я не знаю, де знаходиться ця вулиця.\n"
                                        "Зачекайте мене біля входу, я скоро повернуся.\n"
                                        "Це була дуже цікава книжка, правда?\n"
                                        "Їжак сховався під ґанком, бо надворі йшов дощ.\n"
                                        "Євген їде до Києва поїздом."};

// The same letter lands on different bytes in the encodings paired with this text: ř is 0xF8 in
// CP1250 and 0xFD in CP852.
inline constexpr Language kCzech = {"Czech",
                                    "Dobré ráno! Jak jste se vyspal?\n"
                                    "Děkuji, dobře. A vy?\n"
                                    "Dnes půjdeme do muzea a potom do divadla.\n"
                                    "Nevím, kde je tahle ulice.\n"
                                    "Počkejte na mě u vchodu, hned se vrátím.\n"
                                    "To byla opravdu zajímavá kniha, že?\n"
                                    "Příští týden pojedeme k moři.\n"
                                    "Můžete mi říct, kolik je hodin?\n"
                                    "Řekl jsem mu všechno, co vím.\n"
                                    "Ještě jsem nečetl žádnou českou knihu.\n"
                                    "Tenhle čaj je příliš horký.\n"
                                    "Učitelka nám dala domácí úkol."};

// CP1250 and ISO-8859-2 agree on most Polish letters but not on ą, ś and ź: ą is 0xB9 in the first
// and 0xB1 in the second. These letters are what tells the two entries apart.
inline constexpr Language kPolish = {"Polish",
                                     "Dzień dobry! Jak się spało?\n"
                                     "Dziękuję, dobrze. A tobie?\n"
                                     "Dzisiaj idziemy do muzeum, a potem do teatru.\n"
                                     "Nie wiem, gdzie jest ta ulica.\n"
                                     "Poczekaj na mnie przy wejściu, zaraz wrócę.\n"
                                     "To była naprawdę ciekawa książka, prawda?\n"
                                     "Wczoraj wieczorem oglądałem świetny film.\n"
                                     "Czy możesz mi pożyczyć swój długopis?\n"
                                     "Źle się czuję, chyba zostanę w łóżku.\n"
                                     "Ta góra jest wyższa, niż myślałem.\n"
                                     "Jutro jedziemy z żoną do Łodzi."};

// The tenth and eleventh lines hold ő, at 0xF5 in ISO-8859-2, where Latin-1 has õ. The other
// accented letters here have the same bytes in both, so a wrong guess of Latin-1 shows only in
// those two lines.
inline constexpr Language kHungarian = {"Hungarian",
                                        "Jó reggelt! Hogy aludtál?\n"
                                        "Köszönöm, jól. És te?\n"
                                        "Ma múzeumba megyünk, aztán színházba.\n"
                                        "Nem tudom, hol van ez az utca.\n"
                                        "Várj meg a bejáratnál, mindjárt visszajövök.\n"
                                        "Ez tényleg érdekes könyv volt, ugye?\n"
                                        "Tegnap este egy nagyon jó filmet néztünk.\n"
                                        "Szeretnék egy pohár vizet kérni.\n"
                                        "A vonat öt perc múlva indul.\n"
                                        "Hétfőn kezdődik az új tanév.\n"
                                        "Ő a legjobb barátom az iskolából.\n"
                                        "Köszönöm szépen a segítséget!"};

// The third line matters: Ά is 0xA2 in CP1253 and 0xB6 in ISO-8859-7, while the other letters of
// the text have equal bytes in both. Without Άννα the two Greek entries would encode alike.
inline constexpr Language kGreek = {"Greek",
                                    "Καλημέρα! Πώς κοιμήθηκες;\n"
                                    "Ευχαριστώ, καλά. Εσύ;\n"
                                    "Άννα, έλα εδώ γρήγορα!\n"
                                    "Σήμερα πηγαίνουμε στο μουσείο και μετά στο θέατρο.\n"
                                    "Δεν ξέρω πού είναι αυτός ο δρόμος.\n"
                                    "Περίμενέ με στην είσοδο, θα γυρίσω αμέσως.\n"
                                    "Ήταν πραγματικά ενδιαφέρον βιβλίο, έτσι δεν είναι;"};

// CP1254 and ISO-8859-9 differ only in the range 0x80 to 0x9F, which this text does not use, so
// both Turkish entries give the same bytes.
inline constexpr Language kTurkish = {"Turkish",
                                      "Günaydın! Nasıl uyudun?\n"
                                      "Teşekkür ederim, iyiyim. Ya sen?\n"
                                      "Bugün müzeye, sonra da tiyatroya gidiyoruz.\n"
                                      "Bu sokağın nerede olduğunu bilmiyorum.\n"
                                      "Beni girişte bekle, hemen döneceğim.\n"
                                      "Gerçekten çok ilginç bir kitaptı, değil mi?\n"
                                      "Dün akşam güzel bir film izledik.\n"
                                      "Şu çantayı taşımama yardım eder misin?\n"
                                      "Öğretmenimiz bize ödev verdi.\n"
                                      "Çay mı yoksa kahve mi içmek istersin?\n"
                                      "Işıkları kapatmayı unutma."};

// Plain letters without vowel points, which have the same bytes in CP1255 and ISO-8859-8; both
// Hebrew entries encode alike.
inline constexpr Language kHebrew = {"Hebrew",
                                     "בוקר טוב! איך ישנת?\n"
                                     "תודה, טוב. ואתה?\n"
                                     "היום אנחנו הולכים למוזיאון ואחר כך לתיאטרון.\n"
                                     "אני לא יודע איפה הרחוב הזה.\n"
                                     "חכה לי בכניסה, אני תכף חוזר.\n"
                                     "זה היה ספר מעניין מאוד, נכון?"};

// The two Arabic encodings part ways after the first letters of the alphabet: byte 0xE3 is م in
// CP1256 and ك in ISO-8859-6, so a mix-up gives wrong but still Arabic letters.
inline constexpr Language kArabic = {"Arabic",
                                     "صباح الخير! كيف نمت؟\n"
                                     "شكرا، بخير. وأنت؟\n"
                                     "اليوم نذهب إلى المتحف ثم إلى المسرح.\n"
                                     "لا أعرف أين يقع هذا الشارع.\n"
                                     "انتظرني عند المدخل، سأعود حالا.\n"
                                     "لقد كان كتابا مثيرا للاهتمام حقا، أليس كذلك؟"};

// The first five lines already hold all nine special Lithuanian letters: ą, č, ę, ė, į, š, ų, ū
// and ž.
inline constexpr Language kLithuanian = {"Lithuanian",
                                         "Labas rytas! Kaip miegojai?\n"
                                         "Ačiū, gerai. O tu?\n"
                                         "Šiandien einame į muziejų, o paskui į teatrą.\n"
                                         "Nežinau, kur yra ši gatvė.\n"
                                         "Palauk manęs prie įėjimo, tuoj grįšiu.\n"
                                         "Tai buvo tikrai įdomi knyga, ar ne?\n"
                                         "Vakar vakare žiūrėjome labai gerą filmą.\n"
                                         "Ar galėtum man padėti nešti šį lagaminą?\n"
                                         "Mūsų mokytoja davė mums namų darbų.\n"
                                         "Rytoj žadėjo lietų, pasiimk skėtį.\n"
                                         "Šis arbatos puodelis per karštas."};

// ISO-8859-13 and ISO-8859-4 place the long vowels differently: ā is 0xE2 in the first and 0xE0 in
// the second.
inline constexpr Language kLatvian = {"Latvian",
                                      "Labrīt! Kā tu gulēji?\n"
                                      "Paldies, labi. Un tu?\n"
                                      "Šodien mēs ejam uz muzeju un pēc tam uz teātri.\n"
                                      "Es nezinu, kur atrodas šī iela.\n"
                                      "Pagaidi mani pie ieejas, es tūlīt atgriezīšos.\n"
                                      "Tā tiešām bija ļoti interesanta grāmata, vai ne?\n"
                                      "Vakar vakarā mēs skatījāmies ļoti labu filmu.\n"
                                      "Vai tu vari man palīdzēt nest šo somu?\n"
                                      "Skolotāja mums uzdeva mājas darbus.\n"
                                      "Rīt solīja lietu, paņem lietussargu.\n"
                                      "Mūsu ģimene dzīvo nelielā pilsētā pie jūras.\n"
                                      "Šovakar es gatavošu vakariņas visiem."};

// CP1258 has no single code for many toned vowels: ổ in buổi is written as ô followed by a
// combining hook. The encoded text can therefore have more characters than the string it came
// from.
inline constexpr Language kVietnamese = {"Vietnamese",
                                         "Chào buổi sáng! Bạn ngủ có ngon không?\n"
                                         "Cảm ơn, tôi khỏe. Còn bạn?\n"
                                         "Hôm nay chúng ta đi bảo tàng, rồi đi nhà hát.\n"
                                         "Tôi không biết con đường này ở đâu.\n"
                                         "Hãy đợi tôi ở lối vào, tôi sẽ quay lại ngay.\n"
                                         "Đó thật sự là một cuốn sách rất thú vị, phải không?"};

// Thai letters have the same bytes in CP874 and TIS-620, so the two Thai entries encode alike.
inline constexpr Language kThai = {"Thai",
                                   "สวัสดีตอนเช้า คุณนอนหลับสบายไหม\n"
                                   "ขอบคุณ สบายดี แล้วคุณล่ะ\n"
                                   "วันนี้เราจะไปพิพิธภัณฑ์ แล้วไปโรงละคร\n"
                                   "ฉันไม่รู้ว่าถนนสายนี้อยู่ที่ไหน\n"
                                   "รอฉันที่ทางเข้านะ ฉันจะกลับมาเดี๋ยวนี้\n"
                                   "มันเป็นหนังสือที่น่าสนใจมากจริงๆ ใช่ไหม"};

// The only text here paired with a double-byte character set: in EUC-JP each kana, kanji and
// full-width mark takes two bytes, against three in UTF-8.
inline constexpr Language kJapanese = {"Japanese",
                                       "おはようございます！よく眠れましたか？\n"
                                       "ありがとう、よく眠れました。あなたは？\n"
                                       "今日は博物館に行って、それから劇場に行きます。\n"
                                       "この通りがどこにあるのか分かりません。\n"
                                       "入口で待っていてください、すぐに戻ります。\n"
                                       "本当に面白い本でしたね。"};

// No œ or euro sign occurs, and those are among the few places where CP1252, ISO-8859-1 and
// ISO-8859-15 differ for French. The three French entries therefore give the same bytes; adding
// such a character would change that, and ISO-8859-1 could not encode it.
inline constexpr Language kFrench = {"French",
                                     "Bonjour ! Vous avez bien dormi ?\n"
                                     "Merci, très bien. Et vous ?\n"
                                     "Aujourd'hui, nous allons au musée, puis au théâtre.\n"
                                     "Je ne sais pas où se trouve cette rue.\n"
                                     "Attendez-moi à l'entrée, je reviens tout de suite.\n"
                                     "C'était vraiment un livre intéressant, n'est-ce pas ?\n"
                                     "Hier soir, nous avons regardé un très bon film.\n"
                                     "Le professeur nous a donné des devoirs à faire.\n"
                                     "Il a plu toute la journée, quel été décevant !\n"
                                     "Où as-tu acheté ce gâteau ? Il est délicieux.\n"
                                     "Ça ne fait rien, ce n'est pas grave.\n"
                                     "Nous étions déjà partis quand il est arrivé.\n"
                                     "Élise préfère le café au thé.\n"
                                     "Ce n'était qu'un rêve, rassure-toi.\n"
                                     "Après le dîner, on ira se promener près du lac."};

// The first three lines are pure ASCII and say nothing about the encoding; the first byte above
// 0x7F is the ß of weiß in the fourth.
inline constexpr Language kGerman = {"German",
                                     "Guten Morgen! Hast du gut geschlafen?\n"
                                     "Danke, gut. Und du?\n"
                                     "Heute gehen wir ins Museum und danach ins Theater.\n"
                                     "Ich weiß nicht, wo diese Straße ist.\n"
                                     "Warte am Eingang auf mich, ich bin gleich zurück.\n"
                                     "Gestern Abend haben wir einen schönen Film gesehen.\n"
                                     "Könntest du mir helfen, diese Tasche zu tragen?\n"
                                     "Über die Brücke müssen wir zu Fuß gehen.\n"
                                     "Ich möchte gern ein Stück Käsekuchen, bitte.\n"
                                     "Die Tür ist schon geöffnet, du kannst hereinkommen.\n"
                                     "Morgen früh fahren wir mit dem Zug nach München.\n"
                                     "Es tut mir leid, dass ich mich verspätet habe.\n"
                                     "Für heute ist das genug, schöne Grüße an Jürgen.\n"
                                     "Wir müssen uns beeilen, sonst verpassen wir den Bus.\n"
                                     "Hätte ich das gewusst, wäre ich früher gekommen.\n"
                                     "Die Kinder spielen draußen im Schnee.\n"
                                     "Ich höre gern klassische Musik, besonders Händel.\n"
                                     "Schöne Grüße aus Köln, wir vermissen euch."};

// A language in one legacy encoding.
struct Encoded {
  // Not a unique key: 874 stands beside both CP874 and TIS-620, and 1252 beside both CP1252 and
  // ISO-8859-1.
  int codePage;       // the Windows code page of the encoding
  // Goes to iconv_open as it stands; with a name glibc does not know, IconvEncode returns a null
  // array.
  const char *iconv;  // glibc's name of it
  Language language;
};

// A language appears once for each encoding it is tried in. A new pair must be one the encoding
// can write in full: kUkrainian with KOI8-R, say, would make IconvEncode return a null array, as
// KOI8-R has no і.
inline constexpr Encoded kEncoded[] = {
    {1251, "CP1251", kRussian},
    {20866, "KOI8-R", kRussian},
    {866, "CP866", kRussian},
    {28595, "ISO-8859-5", kRussian},
    {855, "CP855", kRussian},
    {10007, "MAC-CYRILLIC", kRussian},
    {1250, "CP1250", kCzech},
    {1250, "CP1250", kPolish},
    {28592, "ISO-8859-2", kPolish},
    {28592, "ISO-8859-2", kHungarian},
    {852, "CP852", kCzech},
    {1253, "CP1253", kGreek},
    {28597, "ISO-8859-7", kGreek},
    {1254, "CP1254", kTurkish},
    {28599, "ISO-8859-9", kTurkish},
    {1255, "CP1255", kHebrew},
    {28598, "ISO-8859-8", kHebrew},
    {1256, "CP1256", kArabic},
    {28596, "ISO-8859-6", kArabic},
    {1257, "CP1257", kLithuanian},
    {28603, "ISO-8859-13", kLatvian},
    {28594, "ISO-8859-4", kLatvian},
    {1258, "CP1258", kVietnamese},
    {874, "CP874", kThai},
    {874, "TIS-620", kThai},
    {1252, "CP1252", kFrench},
    {1252, "CP1252", kGerman},
    {28605, "ISO-8859-15", kFrench},
    {1251, "CP1251", kUkrainian},
    {21866, "KOI8-U", kUkrainian},
    {10029, "MAC-CENTRALEUROPE", kCzech},
    {1252, "ISO-8859-1", kFrench},
    {51932, "EUC-JP", kJapanese},
};

inline QStringList Lines(const Language &language) {
  // Decoding comes before splitting, so the strings hold characters and not UTF-8 bytes. Empty
  // parts are kept.
  return QString::fromUtf8(language.lines).split(u'\n');
}

// `text` through glibc's iconv into the encoding named; a null array when iconv
// refuses it.
inline QByteArray IconvEncode(const QString &text, const char *iconvName) {
  // The target encoding comes first and the source second. Without a //TRANSLIT suffix in the
  // name, a letter the target lacks is an error and not replaced by a similar one.
  iconv_t cd = iconv_open(iconvName, "UTF-8");
  if (cd == iconv_t(-1)) return {};
  // A copy of its own, as iconv takes a pointer to non-const input.
  QByteArray in = text.toUtf8();
  // Generous room, so the conversion does not stop for lack of space: 10 bytes of UTF-8 get 10 * 4
  // + 16 = 56.
  QByteArray out(in.size() * 4 + 16, '\0');
  char *from = in.data(), *to = out.data();
  size_t inLeft = size_t(in.size()), outLeft = size_t(out.size());
  // iconv moves both pointers on and counts both remainders down, which the checks and the final
  // length below rely on.
  size_t done = iconv(cd, &from, &inLeft, &to, &outLeft);
  // A call without input writes out what the converter still holds back, such as a closing shift
  // sequence; it continues at the same output position.
  if (done != size_t(-1)) done = iconv(cd, nullptr, nullptr, &to, &outLeft);
  // Closed before the result is judged, so the failing path releases the descriptor too.
  iconv_close(cd);
  if (done == size_t(-1) || inLeft != 0) return {};
  // outLeft is the unused tail: five Cyrillic letters are 10 bytes of UTF-8, and in CP1251 they
  // leave 51 of the 56 bytes unused, so 5 remain.
  out.truncate(out.size() - qsizetype(outLeft));
  return out;
}

// The lines as an SRT file's text, a second each.
inline QString Srt(const QStringList &lines) {
  QString srt;
  // The caption's number is also its start second: the first runs from 00:00:01,000 to
  // 00:00:01,900, the twelfth from 00:00:12,000 to 00:00:12,900, with 0.1 s between neighbours.
  // The seconds field suits up to 59 lines; the longest text above has 18. The line itself is
  // inserted last, so a percent sign with a digit in it is not taken for a placeholder.
  for (int i = 0; i < lines.size(); ++i)
    srt += QStringLiteral("%1\r\n00:00:%2,000 --> 00:00:%2,900\r\n%3\r\n\r\n")
               .arg(i + 1)
               .arg(i + 1, 2, 10, QLatin1Char('0'))
               .arg(lines[i]);
  return srt;
}

}  // namespace LegacyTexts
