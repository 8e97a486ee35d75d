#pragma once
// An element of the software renderer: geometry, kind, parent and owned children. Destroying it
// fires its destroy signal, then destroys its children, newest first.
#include "ITFTElem.h"
#include "TTFTDestroySignal.h"

#include <QRectF>

#include <vector>

class QPainter;

namespace Quortft {

class TTFTElem : public ITFTElem
{
public:
    // Joins the parent's children (none for a root).
    TTFTElem(int kind, TTFTElem* parent);
    virtual ~TTFTElem();
    TTFTElem(const TTFTElem&) = delete;
    TTFTElem& operator=(const TTFTElem&) = delete;

    void Release() override;
    Quor::Signalslot::ISignal* GetDestroySignal() override { return &m_destroy; }
    void SetPosition(float x, float y) override;
    void SetSize(float width, float height) override;

    int Kind() const { return m_kind; }
    TTFTElem* Parent() const { return m_parent; }
    const std::vector<TTFTElem*>& Children() const { return m_children; }
    // Relative to the parent's position.
    QRectF Geometry() const { return QRectF(m_x, m_y, m_width, m_height); }

    // Draws the element and then its children; the painter's origin is the parent's position.
    void PaintTree(QPainter& painter) const;

protected:
    // What the element itself shows; the plain element shows nothing.
    virtual void Paint(QPainter& painter) const;

private:
    int m_kind;
    TTFTElem* m_parent;
    std::vector<TTFTElem*> m_children;
    float m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    TTFTDestroySignal m_destroy;
};

} // namespace Quortft
