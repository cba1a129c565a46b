// Key symbols carried by the key actions' "kOfxPropKeySym" (X11 keysym
// numbering). Printable keys use their Latin-1 code, for example 'a' = 0x61.
#ifndef VITREL_OFX_KEYS_H
#define VITREL_OFX_KEYS_H

constexpr int kOfxKey_Unknown = 0x0000;
constexpr int kOfxKey_space = 0x0020;
constexpr int kOfxKey_BackSpace = 0xFF08;
constexpr int kOfxKey_Tab = 0xFF09;
constexpr int kOfxKey_Return = 0xFF0D;
constexpr int kOfxKey_Escape = 0xFF1B;
constexpr int kOfxKey_Home = 0xFF50;
constexpr int kOfxKey_Left = 0xFF51;
constexpr int kOfxKey_Up = 0xFF52;
constexpr int kOfxKey_Right = 0xFF53;
constexpr int kOfxKey_Down = 0xFF54;
constexpr int kOfxKey_End = 0xFF57;
constexpr int kOfxKey_KP_Enter = 0xFF8D;
constexpr int kOfxKey_Shift_L = 0xFFE1;
constexpr int kOfxKey_Shift_R = 0xFFE2;
constexpr int kOfxKey_Control_L = 0xFFE3;
constexpr int kOfxKey_Control_R = 0xFFE4;
constexpr int kOfxKey_Caps_Lock = 0xFFE5;
constexpr int kOfxKey_Meta_L = 0xFFE7;
constexpr int kOfxKey_Meta_R = 0xFFE8;
constexpr int kOfxKey_Alt_L = 0xFFE9;
constexpr int kOfxKey_Alt_R = 0xFFEA;
constexpr int kOfxKey_Super_L = 0xFFEB;
constexpr int kOfxKey_Super_R = 0xFFEC;
constexpr int kOfxKey_Hyper_L = 0xFFED;
constexpr int kOfxKey_Hyper_R = 0xFFEE;
constexpr int kOfxKey_Delete = 0xFFFF;

#endif
