/*
 * Answers which default type each General tree index has, from a table built at compile time.
 * Every index starts as a text object. The strings in kListed then set their indices to a type or
 * to the category marker. GeneralDefaultType gives nullopt for a category or an out-of-range
 * index, and IsGeneralCategory is true only for the marker.
 */
#include "generation/general_types.h"

#include <array>
#include <string_view>

namespace qz {

namespace {

// -1 marks a category node; every index not listed is a text object.
constexpr int kCategory = -1;

struct Listed {
  int type;
  std::string_view indices;  // numbers and ranges a-b, separated by spaces
};

using T = TSelectTypez;
// BuildTable applies these lists in order, so a later list would overwrite an earlier one for any
// index they share.
constexpr Listed kListed[] = {
    {kCategory,
     "0 16 20 25 33 42 52 63 68 94 102 116 122 126 143 157 171 185 191 201 215 221 235 249 255 "
     "268 276 281 286 290 301 315 338 345 350 355 358 367 378 382 390 396 403 417 423 428 433"},
    {static_cast<int>(T::Mixed),
     "1 4 10 18 21-22 24 26 34 44-45 53 56 58 67 72 76 97 110 123 132 144 146 154 163 167 178 "
     "180-183 187 189 196 203 206 213-214 218 229-231 239 241-242 258 275 285 287 293 297 "
     "323-324 327 329 340-342 347-348 354 359 362 372 375-377 381 383 386 389 394 398-399 415 "
     "424 431 445"},
    {static_cast<int>(T::Dates),
     "8 27 29 51 71 78 83 95 101 117-121 131 160 169 174 179 192-194 199 204 237-238 252-253 256 "
     "260 265 271-273 284 291 319 326 334 352 368-370 373 384 391 430"},
    {static_cast<int>(T::Number),
     "5-7 11-12 15 39 43 47-48 190 202 208 212 244 250 261 263 269-270 283 295 306-308 325 330 "
     "344 349 351 356-357 366 371"},
    {static_cast<int>(T::Logical),
     "14 46 85 100 159 172 184 198 200 207 236 251 277-280 339 360 385"},
    {static_cast<int>(T::Characters), "17"},
    {static_cast<int>(T::DateTimes), "60 161 170 361 393 395 432"},
    {static_cast<int>(T::Times), "73 418-422"},
    {static_cast<int>(T::Binary), "302"},
    {static_cast<int>(T::Bits), "303"},
    {static_cast<int>(T::Hexdecimals), "309"},
    {static_cast<int>(T::Scientific), "312"},
    {static_cast<int>(T::Integers),
     "3 13 35-38 50 55 59 61-62 82 86-87 98 112-114 125 136-139 142 147 149 153 156 158 168 195 "
     "197 219 227 232 234 240 243 245-248 254 294 300 304-305 310-311 313-314 322 328 337 343 "
     "364 387-388 400 402 411-413 425-426 440-442"},
};

// Reads the decimal digits at i and leaves i on the first non-digit. With no digit there, it
// returns 0 and does not move i.
constexpr int ReadNumber(std::string_view s, std::size_t& i) {
  int n = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
  return n;
}

constexpr std::array<int, kGeneralTypeEntries> BuildTable() {
  std::array<int, kGeneralTypeEntries> table{};
  for (int& t : table) t = static_cast<int>(T::TextObject);
  for (const Listed& l : kListed) {
    std::size_t i = 0;
    while (i < l.indices.size()) {
      const int low = ReadNumber(l.indices, i);
      int high = low;
      // A '-' after the number makes a range: "21-22" sets 21 and 22, while a lone "17" sets just
      // 17. Spaces between items are skipped.
      if (i < l.indices.size() && l.indices[i] == '-') high = ReadNumber(l.indices, ++i);
      for (int n = low; n <= high; ++n) table[static_cast<std::size_t>(n)] = l.type;
      while (i < l.indices.size() && l.indices[i] == ' ') ++i;
    }
  }
  return table;
}

// Computed at compile time, so no index string is parsed at run time.
constexpr std::array<int, kGeneralTypeEntries> kTable = BuildTable();

}  // namespace

// Index 17 gives Characters, an unlisted index such as 2 gives TextObject, and index 0, a
// category, gives nullopt.
std::optional<TSelectTypez> GeneralDefaultType(int index) {
  if (index < 0 || index >= kGeneralTypeEntries) return std::nullopt;
  const int t = kTable[static_cast<std::size_t>(index)];
  if (t == kCategory) return std::nullopt;
  return static_cast<TSelectTypez>(t);
}

// False for any index outside the table as well as for every typed index.
bool IsGeneralCategory(int index) {
  return index >= 0 && index < kGeneralTypeEntries &&
         kTable[static_cast<std::size_t>(index)] == kCategory;
}

}  // namespace qz
