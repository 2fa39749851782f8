#pragma once

#include <QIcon>
#include <QList>

// The tree's image list from the picture strip "STROM": twelve 16x16 images side by
// side, white as the transparent colour.
QList<QIcon> LoadTreeImages();
