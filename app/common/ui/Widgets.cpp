/*
 * Builds composite display nodes out of sprites and later changes those sprites in place. The edge
 * frame measures its scaled edges to place them and to size the fill between them. The framed
 * picture stacks three sprites and gives two of them a common scale, while the head is first built
 * plain and then moved under a stencil if clipping is wanted. A Head needs initHead or
 * initClippingHead before its update methods have an effect, because they skip sprites that do not
 * exist. The bar reduces two amounts to one whole percentage that feeds both its timer and its
 * label.
 */
#include "app/common/ui/Widgets.h"

#include <cmath>

#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"

namespace app {

// Scale5Sprite

std::shared_ptr<Scale5Sprite> Scale5Sprite::create(const std::array<std::string, 4>& edges, const engine::Size& size,
                                                   float edgeScale, const engine::Color4F& fill) {
    auto frame = std::make_shared<Scale5Sprite>();
    frame->setTag(1);
    // Must come before build, which reads the size back from the node.
    frame->setContentSize(size);
    frame->build(edges, edgeScale, fill);
    return frame;
}

void Scale5Sprite::build(const std::array<std::string, 4>& edges, float edgeScale, const engine::Color4F& fill) {
    const engine::Size size = getContentSize();
    m_fill = engine::DrawNode::create();
    // Added before the edges and at the lowest z, so they cover the fill's overlapping rim.
    addChild(m_fill, 0);

    auto top = engine::Sprite::create(edges[0]);
    auto right = engine::Sprite::create(edges[1]);
    auto bottom = engine::Sprite::create(edges[2]);
    auto left = engine::Sprite::create(edges[3]);
    top->setScaleX(edgeScale);
    bottom->setScaleX(edgeScale);
    right->setScaleY(edgeScale);
    left->setScaleY(edgeScale);

    // Measured after scaling, so the positions below use the drawn sizes. In a frame 200 high, a
    // top edge 20 high is centred at y = 90 and its outer side meets the frame's border at 100.
    const engine::Size bt = top->getBoundingBox().size;
    const engine::Size br = right->getBoundingBox().size;
    const engine::Size bb = bottom->getBoundingBox().size;
    const engine::Size bl = left->getBoundingBox().size;
    top->setPosition(0.f, size.height / 2.f - bt.height / 2.f);
    right->setPosition(size.width / 2.f - br.width / 2.f, 0.f);
    bottom->setPosition(0.f, -size.height / 2.f + bb.height / 2.f);
    left->setPosition(-size.width / 2.f + bl.width / 2.f, 0.f);
    addChild(top, 0, TAG_TOP);
    addChild(right, 0, TAG_RIGHT);
    // The higher z draws the bottom edge over the ends of the left and right edges.
    addChild(bottom, 2, TAG_BOTTOM);
    addChild(left, 0, TAG_LEFT);

    // Inner sides of the edges, widened by one point so no seam shows under them.
    const float x0 = -size.width / 2.f + bl.width - 1.f;
    const float y0 = -size.height / 2.f + bb.height - 1.f;
    const float x1 = size.width / 2.f - br.width + 1.f;
    const float y1 = size.height / 2.f - bt.height + 1.f;
    // For a 200 x 100 frame with edges 10 thick, x runs from -91 to 91 and y from -41 to 41, which
    // gives a 182 x 82 rectangle.
    m_fillRect = engine::Rect(x0, y0, x1 - x0, y1 - y0);
    m_fill->drawSolidRect({x0, y0}, {x1, y1}, fill);
}

// Gives null when no child has the tag or the child is not a sprite; the callers here test for
// that.
std::shared_ptr<engine::Sprite> Scale5Sprite::edge(int tag) const {
    return std::dynamic_pointer_cast<engine::Sprite>(getChildByTag(tag));
}

void Scale5Sprite::correctLeftRight() {
    for (int tag : {TAG_LEFT, TAG_RIGHT}) {
        auto side = edge(tag);
        const float h = side ? side->getContentSize().height : 0.f;
        // The content size ignores scaling, so this replaces the edgeScale set in build and gives
        // the same result when repeated: an image 60 high in a frame 300 high gets scale 5. The
        // test on h avoids a division by zero.
        if (h > 0.f) side->setScaleY(getContentSize().height / h);
    }
}

// Moves the edge alone; the fill and m_fillRect stay as build left them.
void Scale5Sprite::setLeftPosY(float y) {
    if (auto side = edge(TAG_LEFT)) side->setPositionY(y);
}

void Scale5Sprite::setRightPosY(float y) {
    if (auto side = edge(TAG_RIGHT)) side->setPositionY(y);
}

// PhotoBox

namespace {
struct FrameStyle {
    const char* image;
    engine::Vec2 offset;
};
// Types outside 2 to 4 share the default frame. The offset shifts the frame against the pictures,
// which stay at the origin: type 2 moves it 6 right and 2 up.
FrameStyle frameStyle(int boxType) {
    switch (boxType) {
        case 2: return {"#edging2.png", {6.f, 2.f}};
        case 3: return {"#edgings.png", {-12.f, 0.f}};
        case 4: return {"#icon_frame.png", {0.f, 0.f}};
        default: return {"#edging.png", {0.f, 0.f}};
    }
}
}  // namespace

std::shared_ptr<PhotoBox> PhotoBox::create(const std::string& picture, int boxType) {
    auto photo = std::make_shared<PhotoBox>();
    // Has to be set before scalePictures, which picks the scale by it.
    photo->boxType = boxType;
    photo->setCascadeOpacityEnabled(true);
    photo->img = engine::Sprite::create("#fb_default_icon.jpg");
    photo->fb_icon = engine::Sprite::create(picture);
    const FrameStyle style = frameStyle(boxType);
    photo->box = engine::Sprite::create(style.image);
    photo->box->setPosition(style.offset);
    // Added in this order: frame over picture over placeholder.
    photo->addChild(photo->img);
    photo->addChild(photo->fb_icon);
    photo->addChild(photo->box);
    photo->setContentSize({85.f, 85.f});
    photo->scalePictures();
    return photo;
}

void PhotoBox::updateImg(const std::string& picture) {
    // The empty test guards front(), which is undefined on an empty string.
    if (!picture.empty() && picture.front() == '#') fb_icon->setSpriteFrame(picture.substr(1));
    else fb_icon->setTexture(picture);
    // This is the unscaled size: a picture 100 wide makes the node 100 wide, though it is drawn 80
    // wide, or 70 for type 4.
    setContentSize(fb_icon->getContentSize());
    scalePictures();
}

void PhotoBox::scalePictures() {
    const float scale = boxType == 4 ? 0.7f : 0.8f;
    img->setScale(scale);
    fb_icon->setScale(scale);
}

// Head

std::shared_ptr<Head> Head::create() { return std::make_shared<Head>(); }

// Meant to run once per Head, as it adds sprites without removing earlier ones. With an empty
// lvStr, lv stays null and updateHead cannot add a badge later.
void Head::initHead(const Params& params) {
    if (!params.lvStr.empty()) {
        lv = engine::Sprite::create(params.lvStr);
        addChild(lv, 10);
    }
    head = engine::Sprite::create(params.headStr);
    head->setScale(params.headScale);
    addChild(head, 8);
}

void Head::initClippingHead(const Params& params) {
    initHead(params);
    mask = engine::Sprite::create(params.maskStr);
    mask->setScale(params.maskScale);
    clip = engine::ClippingNode::create(mask);
    clip->setAlphaThreshold(0.9f);
    // Passing false skips the cleanup, so the head keeps its actions while it changes parent. The
    // badge stays a direct child of this node and is therefore not clipped.
    head->removeFromParent(false);
    clip->addChild(head, 8);
    addChild(clip);
}

// Empty names keep the present picture. The leading '#' is cut off because setSpriteFrame takes
// the bare frame name, and headScale is not applied again here.
void Head::updateHead(const Params& params) {
    auto frameOf = [](const std::string& name) { return !name.empty() && name.front() == '#' ? name.substr(1) : name; };
    if (lv && !params.lvStr.empty()) lv->setSpriteFrame(frameOf(params.lvStr));
    if (head && !params.headStr.empty()) head->setSpriteFrame(frameOf(params.headStr));
}

// maskScale takes effect only together with a new mask name; with an empty maskStr the old scale
// stays.
void Head::updateClippingHead(const Params& params) {
    updateHead(params);
    if (mask && !params.maskStr.empty()) {
        mask->setSpriteFrame(!params.maskStr.empty() && params.maskStr.front() == '#' ? params.maskStr.substr(1)
                                                                                       : params.maskStr);
        mask->setScale(params.maskScale);
    }
}

// ProgressBar

int ProgressBar::percentOf(double current, double total) {
    // Written as a negation so that a NaN total also gives 0, like zero and negative ones.
    if (!(total > 0)) return 0;
    // Rounding down keeps 100 for a full bar: 199 of 200 gives 99. The result is not clamped, so 3
    // of 2 gives 150.
    return static_cast<int>(std::floor(current / total * 100.0));
}

std::shared_ptr<ProgressBar> ProgressBar::create(double current, double total, const Params& params) {
    auto bar = std::make_shared<ProgressBar>();
    if (!params.bg.empty()) bar->addChild(engine::Sprite::create(params.bg));
    if (!params.barBg.empty()) bar->addChild(engine::Sprite::create(params.barBg));
    bar->timer = engine::ProgressTimer::create(engine::Sprite::create(params.bar));
    bar->timer->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint on the left edge and a change rate along x alone make the bar grow rightwards
    // at full height.
    bar->timer->setMidpoint({0.f, 0.5f});
    bar->timer->setBarChangeRate({1.f, 0.f});
    bar->addChild(bar->timer);
    auto label = utils::labelParams("0", params.textSize, engine::Color4B{255, 255, 255, 255}, {}, bar);
    label.z = 1;
    bar->label = utils::createLabel(label);
    // Needs both timer and label in place, since it writes to them; it also replaces the label's
    // initial "0".
    bar->onExpAnimation(current, total);
    return bar;
}

void ProgressBar::onExpAnimation(double current, double total) {
    const int percent = percentOf(current, total);
    timer->setPercentage(static_cast<float>(percent));
    label->setString(std::to_string(percent));
}

}  // namespace app
