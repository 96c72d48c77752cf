#pragma once
class QWidget;

// Keeps the text colours that the window's layout fixes (navy titles, the red status line)
// readable: while the palette's window colour is dark, each is lightened to a contrast of 7:1
// on its widget's background; on a light palette it is the designed colour. Follows later
// changes of the palette, and colours that the window's code sets later on those widgets.
// Call once the window's widgets exist.
void KeepTextReadable(QWidget* window);
