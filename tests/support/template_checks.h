#pragma once
// What every dialog template must give the keyboard and screen readers: each control that takes
// the focus has a name a screen reader can say, and each label with a mnemonic is tied to the
// field it names.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QWidget>

inline void ExpectReachableByName(QWidget& dialog) {
    int focusable = 0;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w);
            label != nullptr && label->text().contains('&')) {
            EXPECT_NE(label->buddy(), nullptr) << "label " << label->text().toStdString();
        }
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&dialog) ||
            w->focusProxy() != nullptr) {
            continue;
        }
        ++focusable;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    EXPECT_GT(focusable, 0);
}
