#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The progress record stored as JSON under "saveData" in the preference store. Member names and
// their order are the stored format: a record written by any earlier build must still read.
struct SaveData {
    int Gold = 0;
    int Prop1 = 0;
    int Prop2 = 0;
    int Prop3 = 0;
    int Prop4 = 0;
    int Pericycle = 0;
    int ShowPericycle = 0;
    int Level = 0;
    int SoldierLv = 0;
    float downTime = 0.0f;
    std::vector<bool> unlockList;
    // A KnightType; 0 is no knight. Stored but never read back.
    int kType = 0;
    // The on-screen control positions, in canvas units. Always stored at these defaults.
    float leftPos_x = -510.0f;
    float leftPos_y = -906.0f;
    float rightPos_x = -4.0f;
    float rightPos_y = -906.0f;
    float downPos_x = -256.0f;
    float downPos_y = -1055.0f;
    float rotatePos_x = 527.0f;
    float rotatePos_y = -908.0f;
    float fastPos_x = -256.0f;
    float fastPos_y = -758.0f;

    // Compact JSON object with every member, in declaration order; floats read back bit-identical.
    std::string ToJson() const;

    // Reads a record; never throws. Missing members, and members of the wrong JSON type, keep their
    // defaults; unlockList entries that are not booleans read as false. Nothing when the text is
    // not a JSON object, with the reason in `error`.
    static std::optional<SaveData> FromJson(std::string_view text, std::string* error = nullptr);
    // The same, with the members missing or unusable taking `base`'s values, and one line in `notes`
    // for every member present that could not be used (wrong kind, beyond its type's range).
    static std::optional<SaveData> FromJson(std::string_view text, const SaveData& base,
                                            std::vector<std::string>* notes, std::string* error);

    // Brings every member into what the game can play: gold and props not negative, cycles from 1,
    // the level from 1 to `bosses`, the soldier level from 1 to `soldierLevels` (when there are any),
    // a fall interval above 0 (else 1.0). One line in `notes` for each value that had to change.
    void KeepPlayable(int bosses, int soldierLevels, std::vector<std::string>* notes);
};
