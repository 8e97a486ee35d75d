/*
 * Names the controller kinds as compile-time codes that share the upper half 0x0112 and differ in
 * the lower one. No two kinds have the same code, which a factory choosing by code depends on. The
 * first and last codes bound the range, both inclusive, and every kind here lies within it. Being
 * inline constants, they can be used as case labels and in any number of source files.
 */
#pragma once
// The kinds of the project-data controllers: the codes the controller factory
// makes them by and their GetControllerTypeID answers.
#include <cstdint>

// The bounds are the codes of two real kinds, kCtrlKindPropMan and kCtrlKindScriptLUATrigger, so a
// range test has to include both ends.
inline constexpr uint32_t kCtrlKindFirst = 0x01120003;
// A kind added above this code must raise the bound too. The range spans 0x80 codes, more than are
// named here: 0x01120004 lies inside it but has no name, so passing a range test does not prove
// that a kind exists.
inline constexpr uint32_t kCtrlKindLast = 0x01120082;
inline constexpr uint32_t kCtrlKindPropMan = 0x01120003;
inline constexpr uint32_t kCtrlKindOutputFct = 0x0112001C;
inline constexpr uint32_t kCtrlKindVMixers = 0x01120020;
inline constexpr uint32_t kCtrlKindFaderChs = 0x01120021;
inline constexpr uint32_t kCtrlKindMixing = 0x01120023;
inline constexpr uint32_t kCtrlKindTFTViewElems = 0x01120025;
inline constexpr uint32_t kCtrlKindObjGroups = 0x01120026;
inline constexpr uint32_t kCtrlKindInputPool = 0x01120030;
inline constexpr uint32_t kCtrlKindPGMRules = 0x01120032;
inline constexpr uint32_t kCtrlKindChSnap = 0x0112003C;
inline constexpr uint32_t kCtrlKindChSnapPos = 0x0112003D;
inline constexpr uint32_t kCtrlKindChMapping = 0x0112003E;
inline constexpr uint32_t kCtrlKindMxSnap = 0x0112003F;
inline constexpr uint32_t kCtrlKindTimer = 0x01120042;
inline constexpr uint32_t kCtrlKindMixerRestriction = 0x01120046;
inline constexpr uint32_t kCtrlKindChAssFCh = 0x0112004A;
inline constexpr uint32_t kCtrlKindChAssFader = 0x0112004B;
inline constexpr uint32_t kCtrlKindHWPartsTree = 0x01120050;
inline constexpr uint32_t kCtrlKindDevice = 0x01120056;
inline constexpr uint32_t kCtrlKindTalkback = 0x0112005A;
inline constexpr uint32_t kCtrlKindProjectBase = 0x01120064;
inline constexpr uint32_t kCtrlKindProjectTree = 0x01120065;
inline constexpr uint32_t kCtrlKindKRBOBase = 0x01120066;
inline constexpr uint32_t kCtrlKindKeyFunctionTree = 0x0112006B;
inline constexpr uint32_t kCtrlKindDeviceLinkPortsTree = 0x01120070;
inline constexpr uint32_t kCtrlKindMessages = 0x01120072;
inline constexpr uint32_t kCtrlKindWizard = 0x01120078;
inline constexpr uint32_t kCtrlKindClipboardKRData = 0x01120079;
// From here on the codes no longer ascend; look through the whole list before giving a new kind a
// number.
inline constexpr uint32_t kCtrlKindLogicFct = 0x0112001A;
inline constexpr uint32_t kCtrlKindLogicFctSrc = 0x0112001B;
inline constexpr uint32_t kCtrlKindLevelDetect = 0x01120027;
inline constexpr uint32_t kCtrlKindLogicDelay = 0x01120028;
inline constexpr uint32_t kCtrlKindClockLogic = 0x01120029;
inline constexpr uint32_t kCtrlKindSelLogic = 0x0112002B;
inline constexpr uint32_t kCtrlKindCombiLogic = 0x01120040;
inline constexpr uint32_t kCtrlKindMuteLogic = 0x01120041;
inline constexpr uint32_t kCtrlKindSnapshotLogic = 0x01120045;
inline constexpr uint32_t kCtrlKindPotCtrl = 0x01120053;
inline constexpr uint32_t kCtrlKindControlLink = 0x0112007F;
inline constexpr uint32_t kCtrlKindControlLinkCondition = 0x01120080;
// The script kinds are not contiguous: this one is 0x2A in the lower half, the next two are 0x81
// and 0x82.
inline constexpr uint32_t kCtrlKindScript = 0x0112002A;
inline constexpr uint32_t kCtrlKindScriptLUA = 0x01120081;
inline constexpr uint32_t kCtrlKindScriptLUATrigger = 0x01120082;
inline constexpr uint32_t kCtrlKindLogicMonitor = 0x0112005F;
inline constexpr uint32_t kCtrlKindLogicMonitorSet = 0x01120060;
inline constexpr uint32_t kCtrlKindGlobalRes = 0x01120037;
inline constexpr uint32_t kCtrlKindGlobalResSub = 0x01120038;
inline constexpr uint32_t kCtrlKindUser = 0x0112003A;
inline constexpr uint32_t kCtrlKindAuthGroup = 0x01120039;
inline constexpr uint32_t kCtrlKindCategory = 0x0112007E;
inline constexpr uint32_t kCtrlKindHistoryEdit = 0x01120055;
