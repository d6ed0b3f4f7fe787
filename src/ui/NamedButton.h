#pragma once

#include <QPushButton>

// A button known by its form name. It is never a default button by itself:
// windows choose their one default button explicitly.
inline QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}
