/*
 * Hands the parent to Canvas, then stores the index with setIndex.
 */
#include "text/canvasIconClass.h"

canvasIconClass::canvasIconClass(QWidget *parent, int index) : Canvas(parent)
{
    setIndex(index);
}
