#pragma once
// The version record of a program file: an INI text in the ELF section
// ".quorversion", written by QUOR_DEFINE_VERSION_RECORD into a program's main
// source and read back from any program file by path. Layout of the text:
//
//   [VS_VERSION_INFO]                fixed information, four numbers each
//   FileVersion=8.1.37.0
//   ProductVersion=8.1.37.0
//   [VarFileInfo]
//   Translation=040904b0             language and code page, "%04x%04x", comma separated
//   [StringFileInfo\040904b0]        one string table per language and code page
//   FileVersion=8.1.37.0
//   ...

#include <QByteArray>
#include <QString>

inline constexpr char kVersionRecordSection[] = ".quorversion";

// The record's text from the program file at path; empty when it has none.
// fileReadable is false when the file could not be read at all.
QByteArray ReadVersionRecord(const QString &path, bool *fileReadable = nullptr);

#define QUOR_VERSION_RECORD_TEXT(company, product, description, version)                     \
    "[VS_VERSION_INFO]\n"                                                                     \
    "FileVersion=" version "\n"                                                               \
    "ProductVersion=" version "\n"                                                            \
    "[VarFileInfo]\n"                                                                         \
    "Translation=040904b0\n"                                                                  \
    "[StringFileInfo\\040904b0]\n"                                                            \
    "CompanyName=" company "\n"                                                               \
    "FileDescription=" description "\n"                                                       \
    "FileVersion=" version "\n"                                                               \
    "InternalName=" product "\n"                                                              \
    "ProductName=" product "\n"                                                               \
    "ProductVersion=" version "\n"

// Put once into a program's main source file.
#define QUOR_DEFINE_VERSION_RECORD(company, product, description, version)                    \
    extern "C" __attribute__((used, retain, section(".quorversion"))) const char              \
        QuorVersionRecord[] = QUOR_VERSION_RECORD_TEXT(company, product, description, version)
