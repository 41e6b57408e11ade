// Names for screen readers: each edit is named after the label before it in template order
// (without the colon) and described by the unit after it on the same line; every other
// control is named after its own text.
#pragma once

namespace dovrek::platform {
class TemplateWindow;
}

namespace dovrek::form {

void NameControlsFromLabels(platform::TemplateWindow& window);

}  // namespace dovrek::form
