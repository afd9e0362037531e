// The elements of the structural scheme, by element index 0..13 (the
// marker number in the picture minus 1): their names, which are also the
// captions of their parameter dialogs.
#pragma once

constexpr int kElementCount = 14;

inline constexpr const char* kElementNames[kElementCount] = {
    "Чувствительный элемент",
    "Электронный усилитель",
    "Последовательное корректирующее звено",
    "Усилитель мощности",
    "Двигатель",
    "Передача по приведённому моменту инерции якоря",
    "Редуктор",
    "Трение",
    "Противо-ЭДС",
    "Акселерометр",
    "ПКЗ в цепи ООС по ускорению",
    "Тахогенератор",
    "ПКЗ в цепи ООС по скорости",
    "Главная ООС",
};
