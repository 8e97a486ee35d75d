#pragma once
// The program settings and the saved layouts of its windows, tree columns and
// splitters, as the application object hands them out. Main thread only.
#include <QString>
#include <QStringList>

#include <cstdint>

class QTreeView;
class QWidget;

namespace Bo_ns {
class TQuorPropertyManager;
}

class IKRConfig
{
public:
    // The settings by name (BackupLevels, AutoSave, ..., BackupDir).
    virtual Bo_ns::TQuorPropertyManager* GetPropertyManager() = 0;
    virtual void Load() = 0;
    virtual void Save() = 0;
    // Puts the file at the top of the recent files and saves every setting.
    virtual void AddRecentFile(const QString& path) = 0;
    virtual void SetVersion(int32_t version) = 0;
    virtual int32_t GetVersion() = 0;
    // Places the window at its stored rectangle, or at the caller's, within the screen.
    virtual void LoadWindowBounds(QWidget* control, int width, int height, int left, int top) = 0;
    virtual void SaveWindowBounds(QWidget* control) = 0;
    virtual void SaveTreeColumns(const QString& layoutName, QTreeView* tree) = 0;
    virtual void LoadTreeColumns(const QString& layoutName, QTreeView* tree) = 0;
    virtual void SaveSplitLayout(const QString& layoutName, QWidget* control) = 0;
    virtual void LoadSplitLayout(const QString& layoutName, QWidget* control) = 0;
    // Newest first.
    virtual QStringList& GetRecentFiles() = 0;

protected:
    ~IKRConfig() = default;
};
