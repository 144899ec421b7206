#include "ai/cpu_player.h"

#include <utility>

#include "engine/engine.h"

CpuPlayer::CpuPlayer() {
    InitCardInfo();
}

CpuPlayer::~CpuPlayer() = default;

void CpuPlayer::ResetAI() {
    opponentTakenCards.clear();
}

void CpuPlayer::SetLogSink(LogSink sink) {
    logSink_ = std::move(sink);
}

void CpuPlayer::LogDiscard(const Card* chosen) {
    // "Mano de la cpu : %s\n" with every hand card followed by " , ", then
    // "Carta desechada : %s \n"; the sink ends each line itself.
    logLine_.assign("Mano de la cpu : ");
    for (const Card* card : playerHandAux) {
        logLine_ += card->name;
        logLine_ += " , ";
    }
    if (logSink_)
        logSink_(logLine_);
    else
        engine::debugLog(logLine_);
    logLine_.assign("Carta desechada : ");
    logLine_ += chosen->name;
    logLine_ += ' ';
    if (logSink_)
        logSink_(logLine_);
    else
        engine::debugLog(logLine_);
}
