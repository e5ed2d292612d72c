// A scroll view that lines up its items (any nodes) one after the other:
// top to bottom when vertical (the default), left to right when horizontal,
// with a margin between neighbours and a gravity across the line.
//
// Items keep their own anchor points; the list places their bounding boxes.
// The content is never smaller than the view, and a vertical list keeps its
// distance from the top when items come and go, so it opens at its first item.
// Adding, inserting or removing an item lays the list out at once;
// requestDoLayout() is for an item that changed its own size (laid out at the
// next draw or doLayout()).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class ListView : public ScrollView {
public:
    /// Left, Right and CenterHorizontal place items of a vertical list; Top, Bottom and
    /// CenterVertical those of a horizontal one. A gravity of the other kind centres.
    enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };
    enum class EventType { OnSelectedItemStart, OnSelectedItemEnd };
    /// Start: a touch began on an item; end: it was released there without a drag.
    using SelectedItemCallback = std::function<void(ListView& list, EventType type)>;
    static constexpr float DEFAULT_SCROLL_TIME = 1.f;

    static std::shared_ptr<ListView> create(const Size& viewSize, Direction direction = Direction::Vertical);

    /// Horizontal lines items up left to right; anything else is vertical.
    void setDirection(Direction direction) override;

    // Items
    void pushBackCustomItem(const Node::Ptr& item);
    /// Inserts before the item now at `index` (at the end when `index` is past it).
    void insertCustomItem(const Node::Ptr& item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    /// nullptr when `index` is past the end.
    [[nodiscard]] Node::Ptr getItem(size_t index) const;
    [[nodiscard]] const std::vector<Node::Ptr>& getItems() const { return m_items; }
    /// The item's index, or -1 when it is not in the list.
    [[nodiscard]] std::ptrdiff_t getIndex(const Node::Ptr& item) const;
    /// addChild on a list adds an item at the end.
    using ScrollView::addChild;
    void addChild(const Ptr& child, int localZOrder) override;
    void removeAllChildren(bool cleanup = true) override { (void)cleanup; removeAllItems(); }

    // Layout
    /// Points between neighbouring items (0 by default).
    void setItemsMargin(float margin);
    [[nodiscard]] float getItemsMargin() const { return m_margin; }
    void setGravity(Gravity gravity);
    [[nodiscard]] Gravity getGravity() const { return m_gravity; }
    void requestDoLayout() { m_layoutDirty = true; }
    /// Places every item and sizes the content now.
    void doLayout();

    // Scrolling to an item
    /// Scrolls so that the item's point at `itemAnchor` (0..1 of its box) shows at
    /// `positionRatioInView` (0..1 of the view), as far as the limits allow.
    void jumpToItem(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor);
    /// As jumpToItem, moving over `timeInSec`.
    void scrollToItem(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor,
                      float timeInSec = DEFAULT_SCROLL_TIME);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();

    // Selection
    void setSelectedItemCallback(SelectedItemCallback callback) { m_selectedCallback = std::move(callback); }
    /// The item the last touch began on, or -1.
    [[nodiscard]] std::ptrdiff_t getCurSelectedIndex() const { return m_selected; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

private:
    class Container;

    [[nodiscard]] bool isVertical() const { return getDirection() != Direction::Horizontal; }
    /// Drops items that left the container some other way (removeFromParent).
    void pruneItems();
    [[nodiscard]] Vec2 destinationFor(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor);
    [[nodiscard]] std::ptrdiff_t itemAtWorldPoint(const Vec2& worldPoint) const;
    void fireSelected(EventType type);

    std::vector<Node::Ptr> m_items;
    float m_margin = 0.f;
    Gravity m_gravity = Gravity::CenterVertical;
    bool m_layoutDirty = false;
    bool m_inLayout = false;
    std::ptrdiff_t m_selected = -1;
    std::ptrdiff_t m_touchedItem = -1;  // the item under the current touch's start
    SelectedItemCallback m_selectedCallback;
};

}  // namespace engine
