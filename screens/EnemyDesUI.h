#pragma once
#include <string>

#include "battle/EnemyData.h"
#include "screens/UIBase.h"

/// The detail popup of one boss of the gallery: name, picture, base hit points, charge time and
/// description. Its close button closes it.
class EnemyDesUI : public UIBase {
public:
    std::string_view TypeName() const override { return "EnemyDesUI"; }
    bool CoversHud() const override { return true; }
    /// Wires "content/closeBtn" to the base close action.
    void Awake() override;
    /// Shows the definition: its base Hp (not the cycle's), its Power in seconds, name and text.
    void Init(const EnemyData& data);
};

/// A charge time as the popup writes it: the shortest decimal form of the float (10 -> "10", 7.5 -> "7.5").
std::string FormatPowerSeconds(float power);
