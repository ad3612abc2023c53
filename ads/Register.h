#pragma once

/// Registers the ad manager for the world's templates.
void RegisterAdsComponents();
