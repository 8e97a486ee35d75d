#pragma once
// Class IDs of the classes of the hardware database, in the order the class
// registry receives them.
#include "QuorClassID.h"

namespace Hwinfo_ns {

// {58E46625-3A5E-4AC1-8E37-9B0177A01B35}
inline constexpr Bo_ns::TQuorClassID ClassID_THWChannel{0x58E46625, 0x3A5E, 0x4AC1, 0x8E, 0x37, 0x9B,
                                                        0x01,       0x77,   0xA0,   0x1B, 0x35};
// {4D5BE901-38F3-4B59-B543-DCB6F71387CA}
inline constexpr Bo_ns::TQuorClassID ClassID_THWEncoder{0x4D5BE901, 0x38F3, 0x4B59, 0xB5, 0x43, 0xDC,
                                                        0xB6,       0xF7,   0x13,   0x87, 0xCA};
// {BF3DE040-3727-4DAE-8939-440DF8254322}
inline constexpr Bo_ns::TQuorClassID ClassID_THWDisplay{0xBF3DE040, 0x3727, 0x4DAE, 0x89, 0x39, 0x44,
                                                        0x0D,       0xF8,   0x25,   0x43, 0x22};
// {2CA42CCC-7D3B-4E0E-8698-7F829286F1AA}
inline constexpr Bo_ns::TQuorClassID ClassID_THWDisplayLine{0x2CA42CCC, 0x7D3B, 0x4E0E, 0x86, 0x98, 0x7F,
                                                            0x82,       0x92,   0x86,   0xF1, 0xAA};
// {0AB3A465-C585-4B4C-A259-9A2D22822ECF}
inline constexpr Bo_ns::TQuorClassID ClassID_THWPaintCmd{0x0AB3A465, 0xC585, 0x4B4C, 0xA2, 0x59, 0x9A,
                                                         0x2D,       0x22,   0x82,   0x2E, 0xCF};
// {E1408ABB-9FDD-4552-9985-CB8ABE98EF7B}
inline constexpr Bo_ns::TQuorClassID ClassID_THWPartView{0xE1408ABB, 0x9FDD, 0x4552, 0x99, 0x85, 0xCB,
                                                         0x8A,       0xBE,   0x98,   0xEF, 0x7B};
// {46305C6F-6858-4976-9DB5-C71397D8E11D}
inline constexpr Bo_ns::TQuorClassID ClassID_THWKeyInfo{0x46305C6F, 0x6858, 0x4976, 0x9D, 0xB5, 0xC7,
                                                        0x13,       0x97,   0xD8,   0xE1, 0x1D};
// {359D0B19-2937-498C-B5B4-9FD5C431066A}
inline constexpr Bo_ns::TQuorClassID ClassID_THWLogic{0x359D0B19, 0x2937, 0x498C, 0xB5, 0xB4, 0x9F,
                                                      0xD5,       0xC4,   0x31,   0x06, 0x6A};
// {9F4480DD-3655-4EDF-8F35-20BAAC948752}
inline constexpr Bo_ns::TQuorClassID ClassID_THWPartCombi{0x9F4480DD, 0x3655, 0x4EDF, 0x8F, 0x35, 0x20,
                                                          0xBA,       0xAC,   0x94,   0x87, 0x52};
// {8A1D3F3E-40B2-431F-80DA-47D9035921C2}
inline constexpr Bo_ns::TQuorClassID ClassID_THWFctBlock{0x8A1D3F3E, 0x40B2, 0x431F, 0x80, 0xDA, 0x47,
                                                         0xD9,       0x03,   0x59,   0x21, 0xC2};
// {246F2689-6AA2-45B8-A351-DCC4A54B02A9}
inline constexpr Bo_ns::TQuorClassID ClassID_THWPartInfo{0x246F2689, 0x6AA2, 0x45B8, 0xA3, 0x51, 0xDC,
                                                         0xC4,       0xA5,   0x4B,   0x02, 0xA9};
// {EC424E44-1800-4C54-9D52-56B9B9352E03}
inline constexpr Bo_ns::TQuorClassID ClassID_THWPartMode{0xEC424E44, 0x1800, 0x4C54, 0x9D, 0x52, 0x56,
                                                         0xB9,       0xB9,   0x35,   0x2E, 0x03};
// {8D41F31D-E5FC-4190-9676-12A6EB1B9914}
inline constexpr Bo_ns::TQuorClassID ClassID_THWRelation{0x8D41F31D, 0xE5FC, 0x4190, 0x96, 0x76, 0x12,
                                                         0xA6,       0xEB,   0x1B,   0x99, 0x14};
// {B129C0CE-57D3-4B7A-A053-FBAD1B5F29F7}
inline constexpr Bo_ns::TQuorClassID ClassID_THWResource{0xB129C0CE, 0x57D3, 0x4B7A, 0xA0, 0x53, 0xFB,
                                                         0xAD,       0x1B,   0x5F,   0x29, 0xF7};
// {6A116EF0-AF55-46AF-844C-4C7F263B6487}
inline constexpr Bo_ns::TQuorClassID ClassID_THWSignal{0x6A116EF0, 0xAF55, 0x46AF, 0x84, 0x4C, 0x4C,
                                                       0x7F,       0x26,   0x3B,   0x64, 0x87};
// {88D90FA8-E89F-4421-AD22-70199FCEA30E}
inline constexpr Bo_ns::TQuorClassID ClassID_THWInterface{0x88D90FA8, 0xE89F, 0x4421, 0xAD, 0x22, 0x70,
                                                          0x19,       0x9F,   0xCE,   0xA3, 0x0E};
// {657CFC4B-BC35-4408-B409-8E94E09E6039}
inline constexpr Bo_ns::TQuorClassID ClassID_THWStringInfo{0x657CFC4B, 0xBC35, 0x4408, 0xB4, 0x09, 0x8E,
                                                           0x94,       0xE0,   0x9E,   0x60, 0x39};
// {C7E5A1D2-4B3F-4E6A-9D81-2F0B6C4E7A15}: our own, not fixed by the sources.
inline constexpr Bo_ns::TQuorClassID ClassID_THWStringList{0xC7E5A1D2, 0x4B3F, 0x4E6A, 0x9D, 0x81, 0x2F,
                                                           0x0B,       0x6C,   0x4E,   0x7A, 0x15};
// {8D28B8A0-6183-49F1-BEEF-DAF566964C01}
inline constexpr Bo_ns::TQuorClassID ClassID_THWProperty{0x8D28B8A0, 0x6183, 0x49F1, 0xBE, 0xEF, 0xDA,
                                                         0xF5,       0x66,   0x96,   0x4C, 0x01};
// {5A66A948-53A8-4A30-B685-FCE9E72F0E85}
inline constexpr Bo_ns::TQuorClassID ClassID_THWInfoRoot{0x5A66A948, 0x53A8, 0x4A30, 0xB6, 0x85, 0xFC,
                                                         0xE9,       0xE7,   0x2F,   0x0E, 0x85};
// {3832BFA6-448B-4709-9358-550BDBE5BA51}
inline constexpr Bo_ns::TQuorClassID ClassID_THWConfigControlActionBehavior{
    0x3832BFA6, 0x448B, 0x4709, 0x93, 0x58, 0x55, 0x0B, 0xDB, 0xE5, 0xBA, 0x51};
// {078C821E-23A2-434A-8632-CA858CF37201}
inline constexpr Bo_ns::TQuorClassID ClassID_THWFitter{0x078C821E, 0x23A2, 0x434A, 0x86, 0x32, 0xCA,
                                                       0x85,       0x8C,   0xF3,   0x72, 0x01};
// {4A71644E-0F89-42EB-B03F-D1235CDB6952}
inline constexpr Bo_ns::TQuorClassID ClassID_THWFitPart{0x4A71644E, 0x0F89, 0x42EB, 0xB0, 0x3F, 0xD1,
                                                        0x23,       0x5C,   0xDB,   0x69, 0x52};
// {F23D0B62-3F6B-44B8-8FDD-FC36AE3EE11A}
inline constexpr Bo_ns::TQuorClassID ClassID_THWFitConnect{0xF23D0B62, 0x3F6B, 0x44B8, 0x8F, 0xDD, 0xFC,
                                                           0x36,       0xAE,   0x3E,   0xE1, 0x1A};
// {708EB897-03D1-4986-B7E0-068EA4AAB37E}
inline constexpr Bo_ns::TQuorClassID ClassID_THWFitCondition{0x708EB897, 0x03D1, 0x4986, 0xB7, 0xE0, 0x06,
                                                             0x8E,       0xA4,   0xAA,   0xB3, 0x7E};
// {23E43622-F275-4119-BC58-739263EA1357}
inline constexpr Bo_ns::TQuorClassID ClassID_THWPatch{0x23E43622, 0xF275, 0x4119, 0xBC, 0x58, 0x73,
                                                      0x92,       0x63,   0xEA,   0x13, 0x57};
// {EC70C34D-DE9E-4DF7-96A8-DE3402C3DF85}
inline constexpr Bo_ns::TQuorClassID ClassID_THWRouting{0xEC70C34D, 0xDE9E, 0x4DF7, 0x96, 0xA8, 0xDE,
                                                        0x34,       0x02,   0xC3,   0xDF, 0x85};
// {357BA3DA-D03B-47E7-9CF1-B502C783C2A5}
inline constexpr Bo_ns::TQuorClassID ClassID_THWMetafile{0x357BA3DA, 0xD03B, 0x47E7, 0x9C, 0xF1, 0xB5,
                                                         0x02,       0xC7,   0x83,   0xC2, 0xA5};
// {9E8CB84C-D8FF-4711-9140-1A0012D844F4}
inline constexpr Bo_ns::TQuorClassID ClassID_THWDefine{0x9E8CB84C, 0xD8FF, 0x4711, 0x91, 0x40, 0x1A,
                                                       0x00,       0x12,   0xD8,   0x44, 0xF4};
// {65B2B560-ECE3-4EC2-B04E-FD48D6C07170}
inline constexpr Bo_ns::TQuorClassID ClassID_THWConfigControlAction{
    0x65B2B560, 0xECE3, 0x4EC2, 0xB0, 0x4E, 0xFD, 0x48, 0xD6, 0xC0, 0x71, 0x70};
// {D71DB892-65C1-4C45-9722-5C37AF76117A}
inline constexpr Bo_ns::TQuorClassID ClassID_TXMLProperty{0xD71DB892, 0x65C1, 0x4C45, 0x97, 0x22, 0x5C,
                                                          0x37,       0xAF,   0x76,   0x11, 0x7A};
// {89BE98ED-A369-4229-891E-3B1FBB59CD67}
inline constexpr Bo_ns::TQuorClassID ClassID_TXMLPropertyGroup{0x89BE98ED, 0xA369, 0x4229, 0x89, 0x1E, 0x3B,
                                                               0x1F,       0xBB,   0x59,   0xCD, 0x67};
// {8FC7D88A-9758-42AA-A28C-16C223D94547}
inline constexpr Bo_ns::TQuorClassID ClassID_TXMLGUIFrameDef{0x8FC7D88A, 0x9758, 0x42AA, 0xA2, 0x8C, 0x16,
                                                             0xC2,       0x23,   0xD9,   0x45, 0x47};
// {73DD8567-34EC-4451-A9B0-0465C6A90BEB}
inline constexpr Bo_ns::TQuorClassID ClassID_TXMLGUIControlDef{0x73DD8567, 0x34EC, 0x4451, 0xA9, 0xB0, 0x04,
                                                               0x65,       0xC6,   0xA9,   0x0B, 0xEB};
// {A953D19D-2412-417D-A175-423FBAD081CB}
inline constexpr Bo_ns::TQuorClassID ClassID_TXMLClass{0xA953D19D, 0x2412, 0x417D, 0xA1, 0x75, 0x42,
                                                       0x3F,       0xBA,   0xD0,   0x81, 0xCB};
// {317308DA-A482-4167-BB85-DE43AB71E280}
inline constexpr Bo_ns::TQuorClassID ClassID_THWChangeMessage{0x317308DA, 0xA482, 0x4167, 0xBB, 0x85, 0xDE,
                                                              0x43,       0xAB,   0x71,   0xE2, 0x80};

} // namespace Hwinfo_ns
