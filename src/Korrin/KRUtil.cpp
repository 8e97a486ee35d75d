#include "KRUtil.h"

#include <QFile>
#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <QFileInfo>

#include "IBlockObject.h"
#include "IQuorPropertyManager.h"
#include "QuorPropertyData.h"
#include "TreeObject.h"

Bo_ns::IBlockObject** GetCheckedNodeData(Bo_ns::IBlockObject** nodeData, std::source_location site)
{
    static Bo_ns::IBlockObject* noNode = nullptr;
    if (!nodeData) {
        noNode = nullptr; // a caller that wrote through it must not leave a pointer for the next
        return &noNode;
    }
    if (!Bo_ns::IBlockObject::IsBlockObject(*nodeData, site.function_name()))
        *nodeData = nullptr;
    return nodeData;
}

Bo_ns::TTreeObject* GetNodeTreeObject(Bo_ns::IBlockObject* const* nodeData, std::source_location site)
{
    if (!nodeData || !Bo_ns::IBlockObject::IsBlockObject(*nodeData, site.function_name()))
        return nullptr;
    return dynamic_cast<Bo_ns::TTreeObject*>(*nodeData);
}

QString FileOpenProblem(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("it does not exist");
    if (info.isDir())
        return QStringLiteral("it is a folder");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return QString();
}

QString CannotOpenText(const QString& fileName, const QString& problem)
{
    return QStringLiteral("The file \"%1\" could not be opened: %2.").arg(fileName, problem);
}

QPoint PlaceOverOwner(const QWidget* window, const QSize& size)
{
    const QWidget* owner = window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : (window ? window->screen() : QGuiApplication::primaryScreen());
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, size.width(), size.height());
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : room;
    const QPoint centred = over.center() - QPoint(size.width() / 2, size.height() / 2);
    return QPoint(std::clamp(centred.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())),
                  std::clamp(centred.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
}
