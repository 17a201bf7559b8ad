// The id of a dialog's control: a type of its own, so that the compiler,
// not a reading of the sources, keeps a bare number or an int from being
// taken for one. Every call that takes a control's id takes a ControlId;
// the ids are the named constants of each window's headers
// (inline constexpr ControlId IDC_..._NAME{10380};), which keep the numbers
// the templates in resources/dialogs/ give the controls.
//
// An id is made from a number only where this header says so:
//   ControlIdAfter(first, n)  the id n places after another, for rows of
//                             fields and lists of lines numbered in a run;
//   ControlIdsThrough(a, b)   every id from a to b, for a run of controls
//                             numbered in a row (for (ControlId id :
//                             ControlIdsThrough(IDC_FIRST, IDC_LAST)));
//   ControlIdFromNumber(n)    a number that arrives from outside as an id:
//                             a template's control line, a command, a
//                             message;
// and it leaves as a number only through ControlIdNumber (a click that no
// dialog handles goes on to the menu commands, which are ints) or
// ControlIdsApart (how far one id lies after another in such a run).
// kNoControl (0) stands for no control: no focus, nothing under the
// pointer, a line that no field fills.
//
// Other numbers are not control ids and keep their own types: menu
// commands, string ids, timer ids, the answers of message boxes and of
// DoModal (IDOK, IDCANCEL, IDYES ...) are ints.
#pragma once

enum class ControlId : int {};

inline constexpr ControlId kNoControl{0};

constexpr ControlId ControlIdFromNumber(int number) { return static_cast<ControlId>(number); }

constexpr int ControlIdNumber(ControlId id) { return static_cast<int>(id); }

constexpr ControlId ControlIdAfter(ControlId first, int places) {
  return static_cast<ControlId>(static_cast<int>(first) + places);
}

constexpr int ControlIdsApart(ControlId first, ControlId id) {
  return static_cast<int>(id) - static_cast<int>(first);
}

// The ids first, first + 1, ... up to and including last.
class ControlIdRun {
 public:
  class Iterator {
   public:
    constexpr explicit Iterator(int number) : number_(number) {}
    constexpr ControlId operator*() const { return static_cast<ControlId>(number_); }
    constexpr Iterator& operator++() {
      ++number_;
      return *this;
    }
    constexpr bool operator!=(const Iterator& other) const { return number_ != other.number_; }

   private:
    int number_;
  };
  constexpr ControlIdRun(ControlId first, ControlId last)
      : first_(static_cast<int>(first)), end_(static_cast<int>(last) + 1) {}
  constexpr Iterator begin() const { return Iterator(first_); }
  constexpr Iterator end() const { return Iterator(end_ > first_ ? end_ : first_); }

 private:
  int first_, end_;
};

constexpr ControlIdRun ControlIdsThrough(ControlId first, ControlId last) {
  return ControlIdRun(first, last);
}
