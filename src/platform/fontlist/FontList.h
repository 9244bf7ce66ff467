#pragma once
// What a form's font list does beyond its design, attached by the list's owner: no Qt
// here, so that the main window can attach it.

namespace forms {
class ListBox;
class TextBox;
}  // namespace forms

namespace fontlist {

// Each row of `list` tells about its font family in its tooltip and offers a context
// menu: copy the name, open its folder, show one of its styles in `preview` (where
// given; its tooltip then names the style it draws), install an opened file, and show
// only the families that cover the text of `customText` or write a language (the list's
// ShownChange says when a filter changes what it holds). Once per list; the rows live
// as long as the list.
void DescribeFonts(forms::ListBox& list, forms::TextBox& customText, forms::TextBox* preview = nullptr);

}  // namespace fontlist
