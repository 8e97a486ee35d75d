#pragma once
// The process-wide descriptors that declarations borrow. Made on first use and
// kept until the process ends.
namespace Bo_ns {

class ttyp;
class tstor;
class tacc;
class tpres;
class TQuorPropertyInfoTypesEx;

tstor* tstorLocal();
tstor* tstorLocalStored();
tacc* taccNone();
tacc* taccDirect();
tpres* tpresDefault();
ttyp* ttypUInt8();
ttyp* ttypBits1();
ttyp* ttypBits2();
ttyp* ttypBits3();
ttyp* ttypBits4();
ttyp* ttypBits6();
ttyp* ttypBits7();
ttyp* ttypBool();
ttyp* ttypInt8();
ttyp* ttypUInt16();
ttyp* ttypInt16();
ttyp* ttypUInt32();
ttyp* ttypInt32();
ttyp* ttypFloat();
ttyp* ttypDouble();
ttyp* ttypString127();
ttyp* ttypString4096();
// The server's string types: four digits, and a dotted IPv4 address text.
ttyp* ttypString4Numbers();
ttyp* ttypStringIPAddress();
ttyp* ttypString32767();
ttyp* ttypStringTest();
ttyp* ttypEditObjectDummy();
TQuorPropertyInfoTypesEx* piEmpty();

} // namespace Bo_ns
