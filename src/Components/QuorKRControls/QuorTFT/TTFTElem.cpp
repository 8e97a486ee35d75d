#include "TTFTElem.h"

#include <QPainter>

#include <algorithm>

namespace Quortft {

TTFTElem::TTFTElem(int kind, TTFTElem* parent) : m_kind(kind), m_parent(parent)
{
    if (m_parent)
        m_parent->m_children.push_back(this);
}

TTFTElem::~TTFTElem()
{
    // Told first, while the element is still whole: a listener may look it up once more.
    m_destroy.Fire();
    while (!m_children.empty())
        delete m_children.back(); // unlinks itself
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TTFTElem::Release()
{
    delete this;
}

void TTFTElem::SetPosition(float x, float y)
{
    m_x = x;
    m_y = y;
}

void TTFTElem::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
}

void TTFTElem::Paint(QPainter&) const {}

void TTFTElem::PaintTree(QPainter& painter) const
{
    painter.save();
    painter.translate(m_x, m_y);
    Paint(painter);
    for (const TTFTElem* child : m_children)
        child->PaintTree(painter);
    painter.restore();
}

} // namespace Quortft
