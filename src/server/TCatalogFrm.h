#pragma once
// The file catalogue form: the entries of a JSON catalogue, each with its
// name, description, licence and picture, from which the user picks one. Lives
// for one choice; main thread only.
#include "TCatalogueItem.h"

#include <QDialog>

#include <memory>

class QPushButton;
class QTreeWidget;

namespace Quorsvc_web {

class IQuorServiceWeb;
struct TCatalogFormData;

class TCatalogFrm : public QDialog
{
    Q_OBJECT
public:
    enum EState { csNew = 0, csError = 1, csLoaded = 2 };
    static constexpr int NodeHeight = 64;

    // The web service loads the entries' pictures; may be null (no pictures).
    explicit TCatalogFrm(IQuorServiceWeb* web, QWidget* parent = nullptr);
    ~TCatalogFrm() override;

    void LoadCatalogue(const QString& catalogue);
    // Shows only the entries whose type occurs in the filter text (all when empty).
    void SetTypeFilter(const QString& filter);
    // Replaces the catalogue by one entry that shows the message.
    void SetErrorEntry(const QString& message);

    EState GetState() const;
    const TCatalogueItem& GetSelectedItem() const;
    // The title line of entry i: its name, or the base URL and its URL when it has none.
    QString GetTitle(int index) const;
    QTreeWidget* GetTree() const;
    QPushButton* GetSelectButton() const;

private:
    void InitNodes();
    void ApplyFilter();
    void FillItem(int index);
    void UpdateSelectButton();

    std::unique_ptr<TCatalogFormData> d;
};

} // namespace Quorsvc_web
