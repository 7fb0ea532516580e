// The wrapping labels of the tutorial article's views and cells, and how high they fit.
#pragma once

#include "platform/ui/Label.h"

#include <memory>
#include <string>

// A clear label of any number of word-wrapped lines.
std::unique_ptr<ui::Label> makeTutorialArticleLabel(const ui::Font& font, const ui::Color& color,
                                                    ui::TextAlignment alignment);
// The height the label's text takes wrapped at the width: 0 for no text, as a sized-to-fit label.
double tutorialArticleFittedHeight(const ui::Label& label, double width);
// Frames the label at the origin and width with the height its text takes there; answers that height.
double placeTutorialArticleLabel(ui::Label& label, double x, double y, double width);
