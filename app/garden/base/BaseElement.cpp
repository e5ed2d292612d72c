/*
 * Makes an element with no image size, footprint or blocked cells yet.
 */
#include "app/garden/base/BaseElement.h"

namespace app {

std::shared_ptr<BaseElement> BaseElement::create() { return std::make_shared<BaseElement>(); }

}  // namespace app
