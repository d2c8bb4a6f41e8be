#pragma once
// Runs the shared custom design-element dialog modally over a document
// window, the element called `name` preselected. Answers the dialog's code.

#include <QString>

namespace CustomElementSheet {
int run(const QString& name);
}
