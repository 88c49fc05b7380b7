#pragma once
// The difficulty curve of the crossword series, shared by the builder (which aims at it) and the
// validator (which holds every shipped level to it).
namespace content {

struct LevelPlan {
    int circleMin;   // fewest letters in the circle
    int circleMax;   // most letters in the circle (never above 7)
    int wordsMin;    // fewest words in a sublevel
    int wordsMax;    // most words in a sublevel
    int maxWordLen;  // longest word allowed
    int rankLimit;   // words come from the first rankLimit entries of the main list (by frequency)
};

inline LevelPlan PlanForLevel(int level) {
    if (level <= 1) return {3, 3, 2, 3, 3, 400};
    if (level == 2) return {3, 4, 3, 3, 4, 600};
    if (level <= 10) return {3, 4, 3, 4, 4, 1200};
    if (level <= 30) return {4, 5, 3, 5, 5, 2000};
    if (level <= 100) return {4, 5, 4, 6, 5, 3000};
    if (level <= 300) return {5, 6, 4, 7, 6, 4500};
    if (level <= 600) return {5, 7, 5, 8, 7, 6500};
    return {5, 7, 5, 9, 7, 1 << 30};
}

// A level that carries a kitchen word may use a larger circle (and longer words) so that the word
// and enough common words around it fit.
inline LevelPlan PlanForLevel(int level, int keywordLength) {
    LevelPlan plan = PlanForLevel(level);
    if (keywordLength <= 0) return plan;
    int circle = keywordLength + 2 > plan.circleMax ? keywordLength + 2 : plan.circleMax;
    if (circle > 7) circle = 7;
    plan.circleMax = circle;
    if (plan.maxWordLen < circle) plan.maxWordLen = circle;
    if (plan.rankLimit < 8000) plan.rankLimit = 8000;
    if (plan.wordsMin > 2) plan.wordsMin = 2;
    return plan;
}

// Levels closer than this never share a letter set.
inline constexpr int kLetterSetDistance = 50;
inline constexpr int kMinCrosswordLevels = 1001;
inline constexpr int kMinSublevels = 2;
inline constexpr int kMinTemplates = 1000;
inline constexpr int kMaxTemplateSlots = 10;
inline constexpr int kGridSize = 10;
inline constexpr int kFirstKitchenLastLevel = 15;
// No word but a kitchen word is in more than one level in kMaxWordShareDivisor (5 %).
inline constexpr int kMaxWordShareDivisor = 20;
// Levels 1 to kEarlyLevels use at least kEarlyDistinctWords different words.
inline constexpr int kEarlyLevels = 100;
inline constexpr int kEarlyDistinctWords = 400;
// A kitchen level's circle differs from either neighbour's by at most this many letters.
inline constexpr int kKitchenCircleStep = 2;

}  // namespace content
