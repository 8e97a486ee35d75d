#pragma once
// A settings object for the controller tests that records every save and load of a tree's column
// layout, with the layout name, the tree and what the tree's header held at that moment, and that
// can hand back stored widths on load as the program's settings would.
#include "IKRConfig.h"

#include <QHeaderView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeView>

#include <ostream>
#include <vector>

namespace krlogictest {

class TFakeTreeLayoutConfig final : public IKRConfig
{
public:
    struct TCall
    {
        enum TKind
        {
            Save,
            Load
        };
        TKind Kind = Save;
        QString LayoutName;
        QTreeView* Tree = nullptr;
        // The header's captions and whether it was shown when the call came.
        QStringList Captions;
        bool HeaderVisible = false;
        bool operator==(const TCall&) const = default;
    };

    Bo_ns::TQuorPropertyManager* GetPropertyManager() override { return nullptr; }
    void Load() override {}
    void Save() override {}
    void AddRecentFile(const QString&) override {}
    void SetVersion(int32_t) override {}
    int32_t GetVersion() override { return 0; }
    void LoadWindowBounds(QWidget*, int, int, int, int) override {}
    void SaveWindowBounds(QWidget*) override {}
    void SaveTreeColumns(const QString& layoutName, QTreeView* tree) override
    {
        calls.push_back(Record(TCall::Save, layoutName, tree));
    }
    void LoadTreeColumns(const QString& layoutName, QTreeView* tree) override
    {
        calls.push_back(Record(TCall::Load, layoutName, tree));
        for (int i = 0; tree && i < storedWidths.size() && i < tree->header()->count(); ++i)
            tree->header()->resizeSection(i, storedWidths[i]);
    }
    void SaveSplitLayout(const QString&, QWidget*) override {}
    void LoadSplitLayout(const QString&, QWidget*) override {}
    QStringList& GetRecentFiles() override { return recentFiles; }

    std::vector<TCall> calls;
    // What a load puts into the columns, by column index.
    QList<int> storedWidths;
    QStringList recentFiles;

private:
    static TCall Record(TCall::TKind kind, const QString& layoutName, QTreeView* tree)
    {
        TCall call{kind, layoutName, tree, {}, false};
        if (tree && tree->model()) {
            for (int i = 0; i < tree->model()->columnCount(); ++i)
                call.Captions << tree->model()->headerData(i, Qt::Horizontal).toString();
            call.HeaderVisible = !tree->isHeaderHidden();
        }
        return call;
    }
};

inline std::ostream& operator<<(std::ostream& out, const TFakeTreeLayoutConfig::TCall& call)
{
    return out << (call.Kind == TFakeTreeLayoutConfig::TCall::Save ? "Save" : "Load") << " \""
               << call.LayoutName.toStdString() << "\" " << call.Tree << " ["
               << call.Captions.join(u',').toStdString() << "] " << (call.HeaderVisible ? "shown" : "hidden");
}

} // namespace krlogictest
