#pragma once
// Names and component ids of the components of the configuration program, in
// the order in which its application classes register them. Services are
// found by these ids through the application object.
#include "QuorClassID.h"

namespace Quorapp {

inline constexpr char16_t kCompQuorApp[] = u"QuorApp";
inline constexpr char16_t kCompQuorKRData[] = u"QuorKRData";
inline constexpr char16_t kCompQuorHWDB[] = u"QuorHWDB";
inline constexpr char16_t kCompQuorKRApp[] = u"QuorKRApp";
inline constexpr char16_t kCompQuorInstaller[] = u"QuorInstaller";
inline constexpr char16_t kCompQuorKRGUIApp[] = u"QuorKRGUIApp";
inline constexpr char16_t kCompQuorSvcOpenGL[] = u"QuorSvcOpenGL";
inline constexpr char16_t kCompQuorSvcDialogs[] = u"QuorSvcDialogs";

inline constexpr Bo_ns::TQuorClassID CID_QuorApp{0x3BC3AC52, 0x3C7F, 0x40AC, 0x94, 0xEC,
                                                0xA3,       0xEB,   0x75,   0x6D, 0x1D, 0x7B};
inline constexpr Bo_ns::TQuorClassID CID_QuorKRData{0x98898395, 0x0A39, 0x4358, 0xB3, 0x34,
                                                   0x89,       0x37,   0x48,   0xDA, 0x7A, 0x36};
inline constexpr Bo_ns::TQuorClassID CID_QuorHWDB{0x4A74EEA4, 0x73F9, 0x41B6, 0xB7, 0x08,
                                                 0x94,       0xD3,   0xF7,   0xA4, 0x1E, 0xC6};
inline constexpr Bo_ns::TQuorClassID CID_QuorKRApp{0x2E34488A, 0x9B18, 0x437B, 0xA1, 0xF4,
                                                  0x88,       0xAC,   0x90,   0x01, 0xC8, 0x08};
inline constexpr Bo_ns::TQuorClassID CID_QuorInstaller{0x9CDB07C8, 0xEAF1, 0x4A88, 0xA1, 0x54,
                                                      0x32,       0x10,   0xC7,   0x69, 0x14, 0xA0};
inline constexpr Bo_ns::TQuorClassID CID_QuorKRGUIApp{0x1F640D9C, 0xAC8B, 0x4516, 0x9D, 0xDE,
                                                     0x16,       0xC4,   0x39,   0x5B, 0x23, 0xC1};
inline constexpr Bo_ns::TQuorClassID CID_QuorSvcOpenGL{0x0A2F7929, 0x789D, 0x4D2E, 0x84, 0xC8,
                                                      0x88,       0x20,   0x3A,   0x99, 0x52, 0x91};
inline constexpr Bo_ns::TQuorClassID CID_QuorSvcDialogs{0x957669F2, 0xCF76, 0x4E1C, 0xB5, 0xEB,
                                                       0xEE,       0x41,   0x3C,   0xD0, 0xD6, 0x5B};

} // namespace Quorapp
