#pragma once
// The configuration program's own settings (backups and auto save, recent
// files, view and search options, print offset, render mode), read and written
// by name through the property manager and kept under the current user's key
// of the program, and the saved layouts of its windows, tree columns and
// splitter panels. Owned by the program's application object. Main thread only.
#include "BVarString2.h"
#include "IKRConfig.h"
#include "QuorPropertyManager.h"

#include <QList>
#include <QRect>
#include <QStringList>

#include <functional>

#include <memory>

namespace platform {
class RegistryIniFile;
}

class TKRConfig : public Bo_ns::TQuorPropertyManager, public IKRConfig
{
public:
    static constexpr uint32_t kTraceWarning = 0x2002;
    // The key of the program's settings under the current user's hive.
    static constexpr const char16_t* kKeyPath = u"\\Software\\Quor\\QZ_Plemora";
    static constexpr int kLRUFilesLimit = 20;
    static constexpr uint16_t kBackupDirLength = 4096;

    TKRConfig();
    ~TKRConfig() override;
    TKRConfig(const TKRConfig&) = delete;
    TKRConfig& operator=(const TKRConfig&) = delete;

    Bo_ns::TQuorPropertyManager* GetPropertyManager() override { return this; }
    QStringList& GetRecentFiles() override { return m_recentFiles; }
    void Load() override;
    void Save() override;
    void AddRecentFile(const QString& path) override;
    void LoadWindowBounds(QWidget* control, int width, int height, int left, int top) override;
    void SaveWindowBounds(QWidget* control) override;
    void SaveTreeColumns(const QString& layoutName, QTreeView* tree) override;
    void LoadTreeColumns(const QString& layoutName, QTreeView* tree) override;
    void SaveSplitLayout(const QString& layoutName, QWidget* control) override;
    void LoadSplitLayout(const QString& layoutName, QWidget* control) override;
    void SetVersion(int32_t version) override;
    int32_t GetVersion() override;

    // The monitors' rectangles, the primary first; the platform's unless tests set others.
    using TScreenSource = std::function<QList<QRect>()>;
    static void SetScreenSource(TScreenSource source);
    static QList<QRect> Screens();

    // Whether the registry store could be opened.
    bool HasStore() const { return m_store != nullptr; }

private:
    bool EraseSection(const QString& section);
    int32_t ReadInt(const QString& section, const QString& name, int32_t defaultValue);
    void WriteInt(const QString& section, const QString& name, int32_t value);
    // The layout name of a tree: the given one, else that of the frame that holds it.
    static QString TreeLayoutName(const QString& layoutName, QTreeView* tree);

    // Members in the order of the settings; numbers as the property descriptions store them.
    quint32 m_backupLevels = 0;
    quint32 m_autoSave = 0;
    quint32 m_autoSaveInterval = 0;
    quint32 m_hideUnlabeled = 0;
    quint32 m_lruFileCount = 0;
    quint32 m_lruFileList = 0;
    quint32 m_followNavigator = 0;
    quint32 m_autoSelectNext = 0;
    quint32 m_printScaleOffset = 0;
    quint32 m_itemFilter = 0;
    quint32 m_renderOption = 0;
    quint32 m_searchFlags = 0;
    Bo_ns::TBVarString2 m_backupDir;
    quint8 m_resetViews = 0;
    quint8 m_lruFilesMax = 0;
    std::unique_ptr<platform::RegistryIniFile> m_store;
    QStringList m_recentFiles; // newest first; compared without regard to letter case
};
