// Helpers the calculator windows of this folder share: binding a row of
// control objects by id, and the whole-text number check of their fields.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "shell/service.h"

// One new control object per id, bound in the given order.
template <class T>
void BindControlObjects(std::vector<std::unique_ptr<T>>& objects, std::initializer_list<int> ids,
                        CSimDialog* dialog) {
  for (int id : ids) {
    objects.push_back(std::make_unique<T>());
    objects.back()->SubclassDlgItem(id, dialog);
  }
}

// True when the whole text is one number the number scanner accepts
// (double-precision range).
bool IsWholeNumberText(std::string text);
