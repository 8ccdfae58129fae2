#pragma once

// The bitmap radio box: a CGrapChexBox in mode 1.

#include "GrapChexBox.h"

class CGrapRadioBox : public CGrapChexBox {
    Q_OBJECT

public:
    explicit CGrapRadioBox(QWidget* parent = nullptr);
};
