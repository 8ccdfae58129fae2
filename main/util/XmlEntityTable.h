/*
 * Maps entity names to Unicode code points in one constant array, shared by the sources that
 * include it. Names stand without the '&' and ';' that enclose a reference. A name in lower case
 * can stand for two characters, so code that needs the small letter has to look at the spelling
 * before it was folded.
 */
#pragma once

// The character entity names of HTML 4.01 and apos, in lower case and sorted. Names that
// differ only by case share one entry holding the form with capitals (agrave gives
// U+00C0 like Agrave).

struct XmlEntity {
    // Lower-case letters and digits, ended by a zero, so a key has to be folded before it is
    // compared.
    const char16_t* name;
    // A decimal code point, 9830 at the highest, so each one fits a single UTF-16 unit.
    int codePoint;
};

// Ordered by character code, with digits before letters and a prefix before its longer forms: sup,
// sup1, sup2, sup3, supe. A new name has to go in its place for a binary search to work. The
// distance to the small form differs: eacute holds 201 and the small letter is 233, but yuml holds
// 376 against 255, oelig 338 against 339 and larr 8656 against 8592. Names with a single form,
// such as sigmaf at 962 or szlig at 223, hold that character itself. The array has no closing
// entry.
inline constexpr XmlEntity kXmlEntities[] = {
    {u"aacute", 193},   {u"acirc", 194},   {u"acute", 180},    {u"aelig", 198},   {u"agrave", 192},
    {u"alefsym", 8501}, {u"alpha", 913},   {u"amp", 38},       {u"and", 8743},    {u"ang", 8736},
    {u"apos", 39},      {u"aring", 197},   {u"asymp", 8776},   {u"atilde", 195},  {u"auml", 196},
    {u"bdquo", 8222},   {u"beta", 914},    {u"brvbar", 166},   {u"bull", 8226},   {u"cap", 8745},
    {u"ccedil", 199},   {u"cedil", 184},   {u"cent", 162},     {u"chi", 935},     {u"circ", 710},
    {u"clubs", 9827},   {u"cong", 8773},   {u"copy", 169},     {u"crarr", 8629},  {u"cup", 8746},
    {u"curren", 164},   {u"dagger", 8225}, {u"darr", 8659},    {u"deg", 176},     {u"delta", 916},
    {u"diams", 9830},   {u"divide", 247},  {u"eacute", 201},   {u"ecirc", 202},   {u"egrave", 200},
    {u"empty", 8709},   {u"emsp", 8195},   {u"ensp", 8194},    {u"epsilon", 917}, {u"equiv", 8801},
    {u"eta", 919},      {u"eth", 208},     {u"euml", 203},     {u"euro", 8364},   {u"exist", 8707},
    {u"fnof", 402},     {u"forall", 8704}, {u"frac12", 189},   {u"frac14", 188},  {u"frac34", 190},
    {u"frasl", 8260},   {u"gamma", 915},   {u"ge", 8805},      {u"gt", 62},       {u"harr", 8660},
    {u"hearts", 9829},  {u"hellip", 8230}, {u"iacute", 205},   {u"icirc", 206},   {u"iexcl", 161},
    {u"igrave", 204},   {u"image", 8465},  {u"infin", 8734},   {u"int", 8747},    {u"iota", 921},
    {u"iquest", 191},   {u"isin", 8712},   {u"iuml", 207},     {u"kappa", 922},   {u"lambda", 923},
    {u"lang", 9001},    {u"laquo", 171},   {u"larr", 8656},    {u"lceil", 8968},  {u"ldquo", 8220},
    {u"le", 8804},      {u"lfloor", 8970}, {u"lowast", 8727},  {u"loz", 9674},    {u"lrm", 8206},
    {u"lsaquo", 8249},  {u"lsquo", 8216},  {u"lt", 60},        {u"macr", 175},    {u"mdash", 8212},
    {u"micro", 181},    {u"middot", 183},  {u"minus", 8722},   {u"mu", 924},      {u"nabla", 8711},
    {u"nbsp", 160},     {u"ndash", 8211},  {u"ne", 8800},      {u"ni", 8715},     {u"not", 172},
    {u"notin", 8713},   {u"nsub", 8836},   {u"ntilde", 209},   {u"nu", 925},      {u"oacute", 211},
    {u"ocirc", 212},    {u"oelig", 338},   {u"ograve", 210},   {u"oline", 8254},  {u"omega", 937},
    {u"omicron", 927},  {u"oplus", 8853},  {u"or", 8744},      {u"ordf", 170},    {u"ordm", 186},
    {u"oslash", 216},   {u"otilde", 213},  {u"otimes", 8855},  {u"ouml", 214},    {u"para", 182},
    {u"part", 8706},    {u"permil", 8240}, {u"perp", 8869},    {u"phi", 934},     {u"pi", 928},
    {u"piv", 982},      {u"plusmn", 177},  {u"pound", 163},    {u"prime", 8243},  {u"prod", 8719},
    {u"prop", 8733},    {u"psi", 936},     {u"quot", 34},      {u"radic", 8730},  {u"rang", 9002},
    {u"raquo", 187},    {u"rarr", 8658},   {u"rceil", 8969},   {u"rdquo", 8221},  {u"real", 8476},
    {u"reg", 174},      {u"rfloor", 8971}, {u"rho", 929},      {u"rlm", 8207},    {u"rsaquo", 8250},
    {u"rsquo", 8217},   {u"sbquo", 8218},  {u"scaron", 352},   {u"sdot", 8901},   {u"sect", 167},
    {u"shy", 173},      {u"sigma", 931},   {u"sigmaf", 962},   {u"sim", 8764},    {u"spades", 9824},
    {u"sub", 8834},     {u"sube", 8838},   {u"sum", 8721},     {u"sup", 8835},    {u"sup1", 185},
    {u"sup2", 178},     {u"sup3", 179},    {u"supe", 8839},    {u"szlig", 223},   {u"tau", 932},
    {u"there4", 8756},  {u"theta", 920},   {u"thetasym", 977}, {u"thinsp", 8201}, {u"thorn", 222},
    {u"tilde", 732},    {u"times", 215},   {u"trade", 8482},   {u"uacute", 218},  {u"uarr", 8657},
    {u"ucirc", 219},    {u"ugrave", 217},  {u"uml", 168},      {u"upsih", 978},   {u"upsilon", 933},
    {u"uuml", 220},     {u"weierp", 8472}, {u"xi", 926},       {u"yacute", 221},  {u"yen", 165},
    {u"yuml", 376},     {u"zeta", 918},    {u"zwj", 8205},     {u"zwnj", 8204},
};
