#pragma once
// Small text, byte and address helpers shared by the block formats, the
// constants readers and the communication code.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>

class QIODevice;

// Number of occurrences of ch in text.
int CountChar(const QString &text, QChar ch);

// Number of separator-delimited fields (0 for an empty text); the 1-based
// position of every separator is appended to positions when given.
int SplitPositions(QChar separator, const QString &text, std::deque<uint32_t> *positions);

// Text without leading and trailing blanks and control characters (all
// code units up to 0x20), as the INI and field readers trim.
QString TrimControl(const QString &text);

// Whether trimmed() would give another text: a blank at either end. Names are trimmed wherever
// they are taken and come trimmed nearly always; with this the name itself is kept, not remade.
bool HasEdgeSpace(const QString &text);

// Field number index (from 0), trimmed of blanks and control characters.
// False, leaving field untouched, when the text has no such field.
bool GetField(QChar separator, const QString &text, int index, QString &field);

// Reverses the bytes of buffer in place; answers length / 2 (the swaps done).
int ReverseBytes(void *buffer, int length);

// Only A-Z, a-z and 0-9, in their order.
QString KeepAlphaNumeric(const QString &text);
QString KeepAlphaNumericW(const char16_t *text);
// Appends what KeepAlphaNumericW keeps of a zero-terminated text (nothing for null) to out.
void AppendAlphaNumericW(QString &out, const char16_t *text);

// The first count characters (-1: up to the terminating zero) with every
// character outside the printable set replaced by '?'.
QString ReplaceUnprintable(const char16_t *text, int count);
bool IsPrintableChar(char16_t ch);

// Appends two upper-case hex digits per byte read from the stream's position.
// A count of 0, or one not below the stream's size, means the stream's size.
// Throws platform::EReadError when fewer bytes than that follow the position.
void StreamToHexText(QIODevice *stream, QString &text, qint64 count);

// The two readers of hex texts: the shared one pairs digits by position; the
// server's skips blanks and writes quoted runs ('...') as bytes.
enum class THexTextForm { Shared, Server };

// One byte per pair of hex digits (letter case ignored, other characters 0);
// a last single digit is dropped. In the server form the text is lower-cased
// first, blanks are skipped without counting, a single quote toggles a literal
// run whose characters are written as one byte each (low 8 bits), and digits
// are paired by a counter.
void HexTextToStream(const QString &text, QIODevice *stream, THexTextForm form = THexTextForm::Shared);

// The text as a fixed field of exactly `length` bytes in code page 1252: a
// shorter text padded with zero bytes, a longer one cut. Throws
// platform::Exception when the stream does not take the bytes.
void Value2Stream(QIODevice *stream, const QString &text, int length);
// Reads such a field: at the stream's end the text stays as it is; otherwise
// exactly `length` bytes (platform::EReadError when fewer are left), the text
// ending at the first zero byte.
void Stream2Value(QIODevice *stream, QString &text, int length);

// "%d.%d.%d.%d" of an address whose first octet is the most significant byte.
QString IPToStr(uint32_t address);
// The same text in a per-thread static buffer, overwritten by the next call.
const char *IPToAnsiBuf(uint32_t address);
// Four dot-separated decimal numbers, each 0-255; on failure the address is
// left as it was.
bool StrToIP(const QString &text, uint32_t &address);
// The same test with the argument order of the server's callers.
bool StrToIPChecked(uint32_t &address, const QString &text);
// The dotted text in a per-thread buffer, overwritten by the thread's next call.
const char16_t *IPToWideBuf(uint32_t address);
// The dotted text; always true.
bool IPToStrBool(uint32_t address, QString &text);
// The packed version of a program file's version record: major << 24, minor
// << 16, release << 8, plus the build number; 0 when it has none.
uint32_t ReadFileVersion(const QString &path);

// First four characters packed most significant first, missing ones as 0.
uint32_t FourCCToInt(const QByteArray &text);
// The four bytes as characters, most significant first, zero bytes as blanks,
// trimmed.
QString IntToFourCC(uint32_t value);
