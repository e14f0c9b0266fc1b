#pragma once

// Reading the program's looks off a screenshot: its skin pictures and its menus.
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

namespace torvik::test {

// One of the skin pictures beside the program, by file name.
QImage SkinPicture(const std::string& name);

// The share of pixels (colour only) that two pictures of one size have in common; 0 when the
// sizes differ.
double SharedPixels(const QImage& a, const QImage& b);

// Every menu on the screen: a white frame around black whose first row inside, the menu's top
// margin, is black throughout. Parts hidden under another menu hide its frame too.
std::vector<QRect> MenusOn(const QImage& screen);

// The menus' places and sizes, for failure messages.
std::string Describe(const std::vector<QRect>& menus);

} // namespace torvik::test
