#pragma once
#include <functional>
#include <utility>

/// The kind of an ad request; every request in the game is a Reward.
enum class ADMsgType : int { None = 0, Reward = 1 };

/// One request: the steps to run when the video is watched (sucess) or not (fail, optional).
struct MsgData {
    MsgData() = default;
    MsgData(ADMsgType t, std::function<void()> s, std::function<void()> f)
        : type(t), sucess(std::move(s)), fail(std::move(f)) {}
    ADMsgType type = ADMsgType::None;
    std::function<void()> sucess;  // name kept as stored and called
    std::function<void()> fail;
};
