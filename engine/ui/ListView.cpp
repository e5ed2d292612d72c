/*
 * Keeps an ordered vector of items in step with the children of an inner container, stacks their
 * boxes along one axis and reports touches on them. Edits through the list change the vector and
 * lay out at once, while children that leave by another route are caught by the container, which
 * has the list prune them and mark the layout dirty. That flag is settled by the next visit or
 * jump, so positions are current before they are drawn or used. Selection and touch are held as
 * indices into the same vector, so removals must adjust or clear them.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/input/Touch.h"

namespace engine {

// The inner container: tells the list when a child leaves it behind the list's back.
class ListView::Container : public Node {
public:
    // Weak because the list owns its container; a shared pointer back would keep both alive for
    // good.
    std::weak_ptr<ListView> list;

protected:
    void onChildrenChanged() override {
        if (auto owner = list.lock()) owner->pruneItems();
    }
};

std::shared_ptr<ListView> ListView::create(const Size& viewSize, Direction direction) {
    auto list = std::make_shared<ListView>();
    auto container = std::make_shared<Container>();
    container->list = list;
    list->initScrollView(viewSize, container);
    container->setContentSize(viewSize);
    // The qualified call skips the override below, which would reset the offset and lay out a list
    // that has no items yet.
    list->ScrollView::setDirection(direction == Direction::Horizontal ? Direction::Horizontal : Direction::Vertical);
    return list;
}

void ListView::setDirection(Direction direction) {
    direction = direction == Direction::Horizontal ? Direction::Horizontal : Direction::Vertical;
    if (direction == getDirection()) return;
    ScrollView::setDirection(direction);
    // doLayout carries the old distance from the top over to the new content, so the size and
    // offset of the old direction are cleared before it runs.
    getContainer()->setContentSize(getViewSize());
    setContentOffset({0.f, 0.f});
    doLayout();
}

// ---- items

void ListView::pushBackCustomItem(const Node::Ptr& item) { insertCustomItem(item, m_items.size()); }

void ListView::insertCustomItem(const Node::Ptr& item, size_t index) {
    if (!item) {
        logWarning("ListView::insertCustomItem: no item given");
        return;
    }
    if (item->getParent()) {
        logWarning("ListView::insertCustomItem: '", item->getName(), "' already has a parent; not added");
        return;
    }
    index = std::min(index, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    // Keeps the selection on the same item: with item 2 selected, an insert at 1 makes it 3. With
    // nothing selected, -1 is below any index and stays.
    if (m_selected >= static_cast<std::ptrdiff_t>(index)) ++m_selected;
    getContainer()->addChild(item, item->getLocalZOrder());
    doLayout();
}

void ListView::addChild(const Ptr& child, int localZOrder) {
    // Before a container is set, children belong to the scroll view itself; afterwards they all
    // become items.
    if (!getContainer()) {
        ScrollView::addChild(child, localZOrder);
        return;
    }
    if (child) child->setLocalZOrder(localZOrder);
    pushBackCustomItem(child);
}

void ListView::removeItem(size_t index) {
    if (index >= m_items.size()) {
        logWarning("ListView::removeItem: index ", index, " is past the ", m_items.size(), " items");
        return;
    }
    // Holds a reference so the item outlives its erasure from the vector. Erasing comes before
    // removeChild so that a prune set off by the removal finds nothing gone and leaves the
    // selection adjusted below alone.
    Node::Ptr item = m_items[index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    auto removed = static_cast<std::ptrdiff_t>(index);
    if (m_selected == removed) m_selected = -1;
    else if (m_selected > removed) --m_selected;
    // A touch still in progress no longer matches any index, so its release reports no end event.
    m_touchedItem = -1;
    getContainer()->removeChild(item, true);
    doLayout();
}

void ListView::removeLastItem() {
    if (!m_items.empty()) removeItem(m_items.size() - 1);
}

void ListView::removeAllItems() {
    // The items are moved out first, so a prune during the loop sees an empty list and the vector
    // being walked cannot change.
    std::vector<Node::Ptr> items = std::move(m_items);
    m_items.clear();
    m_selected = m_touchedItem = -1;
    for (auto& item : items)
        if (item->getParent() == getContainer().get()) getContainer()->removeChild(item, true);
    doLayout();
}

Node::Ptr ListView::getItem(size_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }

std::ptrdiff_t ListView::getIndex(const Node::Ptr& item) const {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : it - m_items.begin();
}

void ListView::pruneItems() {
    const Node* container = getContainer().get();
    auto gone = [container](const Node::Ptr& item) { return item->getParent() != container; };
    // Returning early matters: without a lost item the selection must survive, as this also runs
    // on ordinary child changes and in every layout.
    if (std::none_of(m_items.begin(), m_items.end(), gone)) return;
    std::erase_if(m_items, gone);
    m_selected = m_touchedItem = -1;
    // Only marks the layout, since this can run in the middle of a change to the container's
    // children.
    requestDoLayout();
}

// ---- layout

void ListView::setItemsMargin(float margin) {
    if (margin == m_margin) return;
    m_margin = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    if (gravity == m_gravity) return;
    m_gravity = gravity;
    doLayout();
}

void ListView::doLayout() {
    // The guard stops a layout from starting inside another one, for instance through callbacks
    // from resizing the container.
    if (m_inLayout || !getContainer()) return;
    m_inLayout = true;
    m_layoutDirty = false;
    pruneItems();
    // pruneItems may have set the flag again, but this pass already places the items that remain.
    m_layoutDirty = false;

    auto boxOf = [](const Node& item) {
        const Size& size = item.getContentSize();
        return Size(size.width * std::fabs(item.getScaleX()), size.height * std::fabs(item.getScaleY()));
    };
    auto anchorOf = [](const Node& item) {
        return item.isIgnoreAnchorPointForPosition() ? Vec2() : item.getAnchorPoint();
    };

    float total = 0.f;
    for (auto& item : m_items) total += isVertical() ? boxOf(*item).height : boxOf(*item).width;
    // Margins lie only between items: three items of height 50 with a margin of 10 give 170.
    if (!m_items.empty()) total += m_margin * static_cast<float>(m_items.size() - 1);

    // Both values must be read before the container is resized, as the limits depend on its size.
    Vec2 oldOffset = getContentOffset();
    Vec2 oldMin = minContainerOffset();
    const Size& view = getViewSize();
    Size inner = isVertical() ? Size(view.width, std::max(total, view.height))
                              : Size(std::max(total, view.width), view.height);
    getContainer()->setContentSize(inner);

    // The y axis points up, so a vertical list fills from the top edge down. With the 170 above,
    // the three origins are at 120, 60 and 0.
    float cursor = isVertical() ? inner.height : 0.f;
    for (auto& item : m_items) {
        Size box = boxOf(*item);
        Vec2 anchor = anchorOf(*item);
        Vec2 origin;  // bottom left of the item's box
        if (isVertical()) {
            origin.y = cursor - box.height;
            cursor -= box.height + m_margin;
            switch (m_gravity) {
                case Gravity::Left: origin.x = 0.f; break;
                case Gravity::Right: origin.x = inner.width - box.width; break;
                default: origin.x = (inner.width - box.width) / 2; break;
            }
        } else {
            origin.x = cursor;
            cursor += box.width + m_margin;
            switch (m_gravity) {
                case Gravity::Bottom: origin.y = 0.f; break;
                case Gravity::Top: origin.y = inner.height - box.height; break;
                default: origin.y = (inner.height - box.height) / 2; break;
            }
        }
        item->setPosition(origin.x + anchor.x * box.width, origin.y + anchor.y * box.height);
    }

    Vec2 offset = oldOffset;
    // Keeps the distance from the top: with an old limit of -70, an offset of -50 and a new limit
    // of -130, the result is -110, still 20 away. Horizontal content grows from x = 0, so its
    // offset needs no shift.
    if (isVertical()) offset.y = minContainerOffset().y - (oldMin.y - oldOffset.y);
    // Cleared before the offset is applied, so that code reacting to the scroll can lay out again.
    m_inLayout = false;
    applyOffset(clampOffset(offset));
}

void ListView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (m_layoutDirty) doLayout();
    ScrollView::visit(renderer, parentTransform);
}

// ---- scrolling to an item

Vec2 ListView::destinationFor(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor) {
    // The index must be in range; both callers check it after settling the layout, which may drop
    // items.
    const Node& item = *m_items[index];
    Rect box = item.getBoundingBox();
    Vec2 itemPoint(box.getMinX() + box.size.width * itemAnchor.x, box.getMinY() + box.size.height * itemAnchor.y);
    const Size& view = getViewSize();
    Vec2 inView(view.width * positionRatioInView.x, view.height * positionRatioInView.y);
    // A content point shows at offset + point * zoom, solved here for the offset. At zoom 1, an
    // item top at 110 wanted at the top of a view 100 high gives -10, then clamped.
    return clampOffset(inView - itemPoint * getZoomScale());
}

void ListView::jumpToItem(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor) {
    if (m_layoutDirty) doLayout();
    if (index >= m_items.size()) {
        logWarning("ListView::jumpToItem: index ", index, " is past the ", m_items.size(), " items");
        return;
    }
    setContentOffset(destinationFor(index, positionRatioInView, itemAnchor));
}

void ListView::scrollToItem(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor, float timeInSec) {
    if (m_layoutDirty) doLayout();
    if (index >= m_items.size()) {
        logWarning("ListView::scrollToItem: index ", index, " is past the ", m_items.size(), " items");
        return;
    }
    setContentOffsetInDuration(destinationFor(index, positionRatioInView, itemAnchor), timeInSec);
}

void ListView::jumpToTop() {
    if (m_layoutDirty) doLayout();
    // Offsets move the content, so tall content shows its top at the lowest y and its bottom at
    // the highest. For x, the left edge is at the highest offset.
    setContentOffset({getContentOffset().x, minContainerOffset().y});
}

void ListView::jumpToBottom() {
    if (m_layoutDirty) doLayout();
    setContentOffset({getContentOffset().x, maxContainerOffset().y});
}

void ListView::jumpToLeft() {
    if (m_layoutDirty) doLayout();
    setContentOffset({maxContainerOffset().x, getContentOffset().y});
}

void ListView::jumpToRight() {
    if (m_layoutDirty) doLayout();
    setContentOffset({minContainerOffset().x, getContentOffset().y});
}

// ---- selection

std::ptrdiff_t ListView::itemAtWorldPoint(const Vec2& worldPoint) const {
    // Items scrolled out of sight still have boxes that could be hit, so the view is tested first.
    // Where items overlap, the lowest index wins.
    if (!isPointInView(worldPoint)) return -1;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->isVisible() && m_items[i]->hitTest(worldPoint)) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void ListView::fireSelected(EventType type) {
    if (m_selectedCallback) guardedCall("list item selected", [&] { m_selectedCallback(*this, type); });
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    m_touchedItem = isDragging() ? itemAtWorldPoint(touch->getLocation()) : -1;
    if (m_touchedItem >= 0) {
        // Set before the callback, so getCurSelectedIndex() already names the item there. A touch
        // that misses the items keeps the earlier selection.
        m_selected = m_touchedItem;
        fireSelected(EventType::OnSelectedItemStart);
    }
    return true;
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    // Taken and cleared first, so the callback runs with no touched item pending. The drag state
    // is read before the base class handles the release.
    std::ptrdiff_t touched = m_touchedItem;
    m_touchedItem = -1;
    if (touched >= 0 && isDragging() && !isTouchMoved() && itemAtWorldPoint(touch->getLocation()) == touched) {
        m_selected = touched;
        fireSelected(EventType::OnSelectedItemEnd);
    }
    ScrollView::onTouchEnded(touch, event);
}

}  // namespace engine
