/*
 * Holds the rules of the game as one HTML page, cut into seven string constants, and turns them
 * into a finished page or a file on disk. The first constant carries the doctype, style and
 * opening tags and stays as it is in every language; the other six are handed whole to the
 * translation function. rulesPage() joins them and then patches the language attribute and the
 * title in the joined text. generateRules() writes that result out, while rulesText() takes the
 * same string and reduces it to plain text. The parts thus serve two readers, a browser and the
 * game's own screen.
 */
#include "assets/rules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/translate.h"

namespace art {
namespace {

// Everything the page shows is in this file: the style inline, the suits as HTML entities, no
// script and no reference to anything outside the page.
const char* const kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Velantra &mdash; Rules of the game</title>
<style>
  :root { --felt: #0f5132; --felt-dark: #0a3622; --paper: #fbf8f1; --ink: #23201a;
          --gold: #c9a44c; --rule: #e4dac3; --red: #b3122a; }
  * { box-sizing: border-box; }
  body { margin: 0; color: var(--ink); line-height: 1.55;
         font-family: "Liberation Sans", Arial, Helvetica, sans-serif; font-size: 17px;
         background: radial-gradient(ellipse at top, #1b6b45 0%, var(--felt) 45%, var(--felt-dark) 100%);
         background-attachment: fixed; }
  .page { max-width: 900px; margin: 0 auto; padding: 28px 18px 48px; }
  header { text-align: center; color: #f6ecd2; padding: 18px 0 8px; }
  header h1 { font-family: "Liberation Serif", Georgia, "Times New Roman", serif;
              font-size: 46px; letter-spacing: 2px; margin: 0; }
  header .suits { font-size: 28px; letter-spacing: 10px; }
  header .suits .r { color: #ff8a8a; }
  header p { margin: 6px 0 0; color: #d7e6da; }
  nav { text-align: center; margin: 14px 0 4px; }
  nav a { display: inline-block; margin: 3px; padding: 4px 11px; border-radius: 14px;
          background: rgba(255,255,255,0.12); color: #f6ecd2; text-decoration: none;
          font-size: 14px; }
  nav a:hover { background: rgba(255,255,255,0.25); }
  section { background: var(--paper); border-radius: 14px; padding: 6px 26px 18px;
            margin: 20px 0; box-shadow: 0 6px 18px rgba(0,0,0,0.35);
            border-top: 5px solid var(--gold); }
  h2 { font-family: "Liberation Serif", Georgia, "Times New Roman", serif; color: var(--felt);
       font-size: 27px; margin: 14px 0 8px; padding-bottom: 4px;
       border-bottom: 1px solid var(--rule); }
  h3 { font-size: 18px; margin: 16px 0 4px; color: var(--felt-dark); }
  table { border-collapse: collapse; width: 100%; margin: 10px 0; font-size: 16px; }
  th { background: var(--felt); color: #fff; text-align: left; font-weight: bold; }
  th, td { padding: 7px 11px; border-bottom: 1px solid var(--rule); vertical-align: top; }
  tr:nth-child(even) td { background: #f3eee2; }
  .card { display: inline-block; min-width: 2.3em; padding: 1px 5px; margin: 1px 2px;
          border: 1px solid #a39b88; border-radius: 5px; background: #fff; text-align: center;
          font-weight: bold; font-family: "Liberation Serif", Georgia, serif;
          box-shadow: 1px 2px 0 rgba(0,0,0,0.18); color: #111; }
  .card.red { color: var(--red); }
  .yes { color: var(--felt); font-weight: bold; }
  .no { color: var(--red); font-weight: bold; }
  .big { font-size: 20px; font-weight: bold; color: var(--felt); }
  .tip { background: #eef5ee; border-left: 4px solid var(--felt); padding: 8px 14px;
         border-radius: 0 8px 8px 0; margin: 12px 0; }
  code { background: #efe8d6; padding: 1px 5px; border-radius: 4px;
         font-family: "Liberation Mono", "DejaVu Sans Mono", monospace; font-size: 15px; }
  footer { text-align: center; color: #cfe0d3; font-size: 14px; margin-top: 26px; }
  @media (max-width: 600px) {
    header h1 { font-size: 34px; }
    section { padding: 4px 14px 14px; }
    th, td { padding: 6px 6px; }
  }
  @media print {
    body { background: #fff; }
    header, footer { color: var(--felt); }
    nav { display: none; }
    section { box-shadow: none; border: 1px solid var(--rule); }
  }
</style>
</head>
<body>
<div class="page">
)";

// TRANSLATORS: the rules page (HTML) in parts: translate the words between
// the tags and keep every tag, attribute, "#..." link and &entity; as it is
// (the ids link the table of contents to the sections). Card names inside
// <span class="card"> are the corners printed on the cards; write the
// corners your language's cards carry.
const char* const kTop = N_(R"(<header>
<div class="suits">&spades; <span class="r">&hearts;</span> &clubs; <span class="r">&diams;</span></div>
<h1>Velantra</h1>
<p>Gin rummy for two: you against the computer</p>
</header>
<nav>
<a href="#aim">The aim</a>
<a href="#deal">The deal</a>
<a href="#upcard">The up-card</a>
<a href="#turn">A turn</a>
<a href="#melds">Melds</a>
<a href="#deadwood">Deadwood</a>
<a href="#closing">Ending a deal</a>
<a href="#layoff">Laying off</a>
<a href="#scoring">Scoring</a>
<a href="#draw">A drawn deal</a>
<a href="#match">The match</a>
<a href="#levels">Levels</a>
<a href="#guidance">Guidance and hints</a>
<a href="#options">Options</a>
<a href="#keyboard">Keyboard</a>
<a href="#statistics">Statistics</a>
<a href="#settings">Your settings</a>
</nav>
)");

// TRANSLATORS: a part of the rules page: keep its tags as they are.
const char* const kPlay = N_(R"(<section id="aim">
<h2>The aim</h2>
<p>Make <b>melds</b> out of the cards in your hand &mdash; sets of equal ranks and runs in one
suit &mdash; and keep the cards that fit in no meld, your <b>deadwood</b>, as low as you can.
End a deal when your deadwood is small enough, and be the first to score
<b>more than 99 points</b> over several deals to win the match.</p>
</section>

<section id="deal">
<h2>The deal</h2>
<ul>
<li>One ordinary deck of <b>52 cards</b>, no jokers.</li>
<li>Each player receives <b>ten cards</b>. The next card is turned face up: it starts the
<b>discard pile</b>. The remaining 31 cards, face down, are the <b>stock</b>.</li>
<li>You start the first deal. After that, the player who did <em>not</em> end the previous deal
starts the next one; after a drawn deal the same player starts again.</li>
<li>Your hand is face up at the bottom of the table, the computer&rsquo;s face down at the top.
Your current deadwood is always shown on the right.</li>
</ul>
</section>

<section id="upcard">
<h2>The up-card</h2>
<p>The deal begins with an offer of the up-card, the single card on the discard pile. The
starting player may take it or pass; then the other player may.</p>
<table>
<tr><th>Who starts</th><th>What can happen</th></tr>
<tr><td>You</td><td>
<ol>
<li>You take the up-card (tap or click the discard pile) and then discard a card &mdash; or
you press <b>Pass</b>.</li>
<li>If you passed, the computer may take it and discard, or pass as well.</li>
<li>If both of you passed, you begin by drawing from the <b>stock</b>: the up-card that both
turned down cannot be taken as your first draw.</li>
</ol></td></tr>
<tr><td>The computer</td><td>
<ol>
<li>The computer takes the up-card and discards &mdash; or it passes (its bubble says
&ldquo;Pass&rdquo;, and the line over the piles &ldquo;The computer passed&rdquo;).</li>
<li>If it passed, you may take the up-card and discard, or press <b>Pass</b>.</li>
<li>If both of you passed, the computer makes the first draw, from the stock or the discard
pile.</li>
</ol></td></tr>
</table>
<p>After the offer, play goes on turn by turn.</p>
</section>

<section id="turn">
<h2>A turn</h2>
<ol>
<li><b>Draw</b> one card: the top card of the <b>stock</b>, or the top card of the
<b>discard pile</b>. Tap or click the pile you want; the frames around the piles show where
you may draw.</li>
<li><b>Discard</b> one card: tap or click a card of your hand and it goes face up onto the
discard pile. Your turn ends and the computer plays.</li>
</ol>
<p>Instead of discarding &mdash; or even before drawing &mdash; you may end the deal when your
hand allows it (see <a href="#closing">Ending a deal</a>): the <b>Knock</b>, <b>Gin</b> or
<b>Big Gin</b> button appears by itself when it is allowed.</p>
<p class="tip">Tapping or clicking a card of your hand while you still have to draw discards
nothing: draw first.</p>
</section>
)");

// TRANSLATORS: a part of the rules page: keep its tags as they are.
const char* const kMelds = N_(R"(<section id="melds">
<h2>Melds</h2>
<h3>Sets</h3>
<p>Three or four cards of the same rank:
<span class="card">7&clubs;</span><span class="card red">7&diams;</span><span class="card red">7&hearts;</span>
or <span class="card">Q&spades;</span><span class="card red">Q&hearts;</span><span class="card">Q&clubs;</span><span class="card red">Q&diams;</span>.</p>
<h3>Runs</h3>
<p>Three or more cards of one suit in sequence:
<span class="card red">4&hearts;</span><span class="card red">5&hearts;</span><span class="card red">6&hearts;</span><span class="card red">7&hearts;</span>.</p>
<table>
<tr><th>Cards</th><th>A run?</th><th>Why</th></tr>
<tr><td><span class="card">A&spades;</span><span class="card">2&spades;</span><span class="card">3&spades;</span></td>
<td class="yes">yes</td><td>the ace is low: it comes before the two</td></tr>
<tr><td><span class="card">J&clubs;</span><span class="card">Q&clubs;</span><span class="card">K&clubs;</span></td>
<td class="yes">yes</td><td>the king is the highest card</td></tr>
<tr><td><span class="card red">Q&diams;</span><span class="card red">K&diams;</span><span class="card red">A&diams;</span></td>
<td class="no">no</td><td>the ace never follows the king</td></tr>
<tr><td><span class="card red">K&hearts;</span><span class="card red">A&hearts;</span><span class="card red">2&hearts;</span></td>
<td class="no">no</td><td>no wrap-around from king to ace</td></tr>
<tr><td><span class="card">8&clubs;</span><span class="card red">9&diams;</span><span class="card">10&clubs;</span></td>
<td class="no">no</td><td>the cards of a run share one suit</td></tr>
</table>
<p>A card belongs to one meld at most. The game arranges your hand for you in the way that
leaves the least deadwood, and with <b>Separate melds</b> on it puts your melds first, each
marked in its own colour.</p>
</section>

<section id="deadwood">
<h2>Deadwood</h2>
<p>Every card that is in no meld counts against you:</p>
<table>
<tr><th>Card</th><th>Value</th></tr>
<tr><td>Ace</td><td>1</td></tr>
<tr><td>2 to 9</td><td>its number (2 to 9)</td></tr>
<tr><td>10, Jack, Queen, King</td><td>10</td></tr>
</table>
<p>For example <span class="card">K&spades;</span><span class="card red">9&hearts;</span><span class="card">A&clubs;</span>
is a deadwood of 10 + 9 + 1 = 20.</p>
</section>
)");

// TRANSLATORS: a part of the rules page: keep its tags as they are.
const char* const kClosing = N_(R"(<section id="closing">
<h2>Ending a deal</h2>
<p>On your turn you can end the deal in one of three ways:</p>
<table>
<tr><th>Close</th><th>When it is allowed</th></tr>
<tr><td><b>Knock</b></td><td>your deadwood is <b>10 or less</b></td></tr>
<tr><td><b>Gin</b></td><td>all ten cards of your hand are melded</td></tr>
<tr><td><b>Big Gin</b></td><td>you have drawn and all <b>eleven</b> cards are melded, without a
discard</td></tr>
</table>
<ul>
<li>After drawing you hold eleven cards. When you knock or go gin then, the game lays one card
face down on the discard pile for you: your highest-ranked card that is in no meld (a king
before a queen, although both are worth 10). <b>That card does not count</b> towards the limit of
10: eleven cards with deadwood K and 9 (19 in all) may knock, since only the 9 remains.</li>
<li>You may also close with ten cards, before drawing; the top card of the discard pile is then
turned face down, and your whole deadwood counts.</li>
<li>The computer plays by the same rules and ends deals the same ways.</li>
</ul>
</section>

<section id="layoff">
<h2>Laying off</h2>
<p>After a <b>knock</b> both hands are shown, and the other player, the defender, may
<b>lay off</b> deadwood cards onto the knocker&rsquo;s melds: the fourth card of a set of three,
or the next card of the same suit at either end of a run. Laid-off cards no longer count as
deadwood. A card that fits only after another has been laid off can follow it.</p>
<ul>
<li>When the computer knocks, tap or click each of your deadwood cards that fits one of its
melds (with the guidance on they are marked), then press <b>Continue</b>.</li>
<li>When you knock, the computer lays off by itself.</li>
<li>There is no laying off after <b>Gin</b> or <b>Big Gin</b>.</li>
</ul>
</section>
)");

// TRANSLATORS: a part of the rules page: keep its tags as they are.
const char* const kScoring = N_(R"(<section id="scoring">
<h2>Scoring a deal</h2>
<p>Only one player scores in each deal, and that player wins the deal:</p>
<table>
<tr><th>Result</th><th>Who scores</th><th>Points</th></tr>
<tr><td>Knock</td><td>the knocker, when the knocker&rsquo;s deadwood is lower</td><td>the difference
of the two deadwoods</td></tr>
<tr><td>Undercut</td><td>the defender, when the defender&rsquo;s deadwood is <b>not higher</b> than
the knocker&rsquo;s (a tie is an undercut)</td><td>the difference <b>plus 10</b></td></tr>
<tr><td>Gin</td><td>the player who went gin</td><td>the opponent&rsquo;s deadwood <b>plus 20</b></td></tr>
<tr><td>Big Gin</td><td>the player who went big gin</td><td>the opponent&rsquo;s deadwood <b>plus 31</b></td></tr>
</table>
<p>The deadwood counted is what is left after laying off. The result is shown as a short sum,
the loser&rsquo;s deadwood first:</p>
<table>
<tr><th>Deal</th><th>Shown</th></tr>
<tr><td>You knock with 6, the computer holds 21</td><td><code>21 - 6 = 15</code> for you</td></tr>
<tr><td>You knock with 8, the computer holds 5</td><td><code>8 - 5 + Undercut(10) = 13</code> for the computer</td></tr>
<tr><td>You knock with 10, the computer holds 10</td><td><code>10 - 10 + Undercut(10) = 10</code> for the computer</td></tr>
<tr><td>You go gin, the computer holds 30</td><td><code>30 - 0 + Gin(20) = 50</code> for you</td></tr>
<tr><td>The computer goes big gin, you hold 42</td><td><code>42 - 0 + Big Gin(31) = 73</code> for the computer</td></tr>
</table>
</section>

<section id="draw">
<h2>A drawn deal</h2>
<p>When the stock is down to <b>two cards</b> and both players hold ten cards, the deal ends in a
draw (&ldquo;DRAW GAME&rdquo;). Nobody scores, the cards are shuffled and dealt again, and the
same player starts.</p>
</section>

<section id="match">
<h2>The match</h2>
<p>Deals follow one another until a player has <b>more than 99 points</b>: 99 is not enough,
100 is. That player wins the match and receives two bonuses on top of the match points:</p>
<table>
<tr><th>Bonus</th><th>Points</th></tr>
<tr><td>Game bonus</td><td class="big">100</td></tr>
<tr><td>Deal bonus, for every deal the winner won</td><td class="big">25</td></tr>
<tr><td>Deal bonus when the loser won no deal at all</td><td class="big">50</td></tr>
</table>
<p>A match won by five deals to two earns a deal bonus of 5 &times; 25 = 125; five deals to none,
5 &times; 50 = 250. The final score is the match points plus both bonuses for the winner, and the
match points alone for the loser. The table of matches won by you and by the computer follows,
and a new match begins.</p>
<p class="tip">A match you leave unfinished (with the home button at the top left, or by closing
the game) can be continued later with <b>Resume</b> on the table: the table comes back as you
left it, down to the deal in progress. The start screen names the match in play under
<b>Resume</b>; <b>New Game</b> starts a match from zero.</p>
</section>
)");

// TRANSLATORS: a part of the rules page: keep its tags as they are.
const char* const kOptions = N_(R"(<section id="levels">
<h2>Levels</h2>
<p>The computer plays at one of five levels, each with its own way of playing:</p>
<table>
<tr><th>Level</th><th>How it plays</th></tr>
<tr><td><b>Very Easy</b></td><td>looks at its own hand only</td></tr>
<tr><td><b>Easy</b></td><td>also builds on two cards of a suit with a gap between them; the
level a new player starts at</td></tr>
<tr><td><b>Normal</b></td><td>also keeps track of the cards that are gone</td></tr>
<tr><td><b>Hard</b></td><td>changes its style of play as the deal goes on</td></tr>
<tr><td><b>Very Hard</b></td><td>weighs every possible discard and notices the ranks you
collect</td></tr>
</table>
<p>The level can be changed at any time, also in the middle of a deal: the computer&rsquo;s next
decision already follows it.</p>
<h3>The Master opponent</h3>
<p>Stronger than the five levels is the <b>Master opponent</b>. Tick <b>Master opponent</b> in
the options, right of the difficulty slider: the difficulty then reads &ldquo;Master&rdquo; and
the slider rests; untick it and the level chosen before comes back. The Master plays only from
what a player in its seat could see &mdash; its own hand, the discard pile, the pile cards you
took and the scores &mdash; and weighs each move over many hands you might be holding. Its
matches are counted apart in the statistics.</p>
</section>

<section id="guidance">
<h2>Guidance and hints</h2>
<p>With <b>Guidance</b> on (on the second page of the options; on at first) the table helps you
along:</p>
<ul>
<li>A line above the piles says what you may do now, and answers a tap or click that does
nothing. Over it, until your next move, a second line says what the computer just did
(&ldquo;The computer drew from the stock and threw the king of spades&rdquo;); after your
knock with eleven cards it names the card laid face down for you.</li>
<li>The offered up-card, the card you just drew and, after the computer knocks, your cards that
fit its melds are marked.</li>
<li>With eleven cards your deadwood reads as two numbers, such as <code>18 -&gt; 4</code>: now,
and after the best discard.</li>
</ul>
<h3>Hint</h3>
<p>On your turn the <b>Hint</b> button, on the right between the two deadwood counts, marks one
suggested move in amber: the pile, the stock or the button to press, or the card to throw. The
advice is the Master opponent&rsquo;s, worked out only from what you can see: your hand, the
discard pile and the pile cards the computer took. It goes away with the next move. Every hint
is counted in your statistics.</p>
</section>

<section id="options">
<h2>Options</h2>
<p>The gear at the top right of the table opens the options panel. Changes take effect at once;
they are saved when you close the panel with <b>Back</b>. While the panel is open the deal
waits.</p>
<table>
<tr><th>Option</th><th>Choices</th><th>At first</th></tr>
<tr><td>Sort By</td><td><b>Rank</b> or <b>Suit</b>: the order of the cards in your hand</td><td>Rank</td></tr>
<tr><td>Separate melds</td><td>melds first, each marked in its own colour, then the rest</td><td>on</td></tr>
<tr><td>Sound</td><td>the sounds of shuffling and of cards turning over</td><td>on</td></tr>
<tr><td>Game speed</td><td>0 to 10: a card takes 1.5 seconds to move at 0, 1 second at 5,
half a second at 10</td><td>5</td></tr>
<tr><td>Difficulty</td><td>the computer&rsquo;s level, from Very Easy to Very Hard</td><td>Easy</td></tr>
<tr><td>Master opponent</td><td>the strongest computer player in place of the level (see
<a href="#levels">Levels</a>)</td><td>off</td></tr>
<tr><td>Cards</td><td>two card designs</td><td>the first</td></tr>
</table>
<p><b>More</b> turns to a second page, and <b>Page 1</b> back:</p>
<table>
<tr><th>Option</th><th>Choices</th><th>At first</th></tr>
<tr><td>Guidance</td><td>the prompt line, the marks and the Hint button (see
<a href="#guidance">Guidance and hints</a>)</td><td>on</td></tr>
<tr><td>Four-colour deck</td><td>clubs green and diamonds blue, so that no two suits share a
colour</td><td>off</td></tr>
<tr><td>Large cards</td><td>your hand drawn larger</td><td>off</td></tr>
</table>
</section>

<section id="keyboard">
<h2>Keyboard</h2>
<p>On a computer the whole game can be played with the keys. A magenta frame with heavy corners
shows where the keyboard is:</p>
<table>
<tr><th>Key</th><th>On the table</th></tr>
<tr><td>Left, Right</td><td>move the frame along its row: the stock and the discard pile, or
your cards</td></tr>
<tr><td>Up, Down</td><td>Up goes from your cards to the piles (to the one you may draw from),
Down back to your cards</td></tr>
<tr><td>Enter, Space</td><td>act on the framed card or pile as a tap would: draw, take, discard,
lay off; with nothing framed, press the button shown (Continue, else Resume, else New
Game)</td></tr>
<tr><td>K</td><td>Knock</td></tr>
<tr><td>G</td><td>Gin or Big Gin</td></tr>
<tr><td>P</td><td>Pass</td></tr>
<tr><td>C</td><td>Continue; on the start screen Resume, else New Game</td></tr>
<tr><td>N</td><td>New Game, on the start screen</td></tr>
<tr><td>H</td><td>Hint</td></tr>
<tr><td>O</td><td>the options; O or Escape closes them again</td></tr>
</table>
<p>On the main menu Enter, Space or P plays, R reads these rules inside the game and S shows the
statistics. Inside the rules the arrows, Page Up, Page Down, Home, End and the mouse wheel
scroll. Escape (on a phone the back key) leaves the rules and the statistics for the menu, and
on the menu leaves the game.</p>
</section>

<section id="statistics">
<h2>Statistics</h2>
<p><b>Statistics</b> on the main menu shows how you have done: the matches you won and lost
against each level and against the Master opponent, the deals you won, your gins, big gins,
knocks and undercuts, your best and your average match score, and the hints you used.
<b>Reset</b> (or R) asks first, and only <b>Yes</b> (or Y) clears them; the counts of matches won
shown on the table stay.</p>
</section>

<section id="settings">
<h2>Your settings</h2>
<p>Velantra keeps your options, an unfinished match, your statistics and the count of matches won
in one file:</p>
<p><code>$XDG_DATA_HOME/velantra/settings</code></p>
<p>or, when <code>XDG_DATA_HOME</code> is not set to an absolute path,
<code>~/.local/share/velantra/settings</code>.</p>
<p>Deleting that file, with the game closed, starts afresh: the options are back as they were at
first, there is no match to resume and the counts of matches won start again at zero.</p>
<p>In a phone&rsquo;s browser the same settings are kept in the browser&rsquo;s own storage for
the game&rsquo;s page instead.</p>
</section>

<footer>Velantra &middot; rules of play</footer>
</div>
</body>
</html>
)");

}  // namespace

// Joins the parts, then edits two spots of the joined string by searching for text that kHead is
// known to contain. An empty `translate` gives the English words, but `language` is applied
// regardless, so the two arguments have to agree: a German `translate` with the default "en" would
// yield German text marked as English. rulesText() does call it that way, without a language,
// which does no harm there because it starts reading at the first "<section" and so drops the head
// with its attribute.
std::string rulesPage(const Translate& translate, const std::string& language) {
    // Both replacements below work on this joined copy, since the parts themselves are constants
    // shared by every call. Nothing is kept between calls, so pages for several languages can be
    // built one after another in any order.
    std::string page;
    // The order is the order of the document: kHead opens the html, body and page div that the end
    // of kOptions closes, so a new part belongs between those two. The test against kHead compares
    // pointers, not text, which works because the list holds the very same pointers. `!translate`
    // is true for an empty function, which must not be called. For the other parts the whole
    // literal is the argument, so changing one character of the English changes the text being
    // looked up. The result is appended as a C string and must therefore not be null.
    for (const char* part : {kHead, kTop, kPlay, kMelds, kClosing, kScoring, kOptions})
        page += part == kHead || !translate ? part : translate(part);
    // The page says which language it is in (a browser's reader and its
    // hyphenation go by it): "pt-BR" for pt_BR.
    std::string tag = language;
    // Locale names join their pieces with underscores, while the HTML attribute wants hyphens.
    // Each underscore is replaced, so a name of three pieces works too: "zh_Hant_TW" becomes
    // "zh-Hant-TW", and "de" stays "de". Nothing else is altered: an encoding suffix, as in
    // "de_DE.UTF-8", would end up in the attribute, so the caller passes the name without one. The
    // change is made on a copy because `language` is a const reference.
    std::replace(tag.begin(), tag.end(), '_', '-');
    // Has to match the opening tag in kHead byte for byte, quotes and spacing included. If that
    // tag gains another attribute, change this string with it; otherwise the search finds nothing
    // and the page goes on saying it is English, without any message.
    const std::string english = "<html lang=\"en\">";
    // The search begins at the front and takes the first match. That is the real tag, at offset
    // 16, right after the 15 characters of the doctype and its newline. kHead is not translated,
    // so the tag is there whatever the language.
    const std::size_t at = page.find(english);
    // The check matters because replace() throws std::out_of_range when given npos. The new tag
    // may be longer than the old one: for "pt-BR" 16 characters become 19 and everything behind
    // them moves by three. The title is therefore looked up after this step; an offset taken
    // before it would be off by those three. For "en" the tag is replaced by an identical one.
    if (at != std::string::npos) page.replace(at, english.size(), "<html lang=\"" + tag + "\">");
    // The title a browser's tab shows, in the page's language too.
    const std::string title = "Rules of the game</title>";
    // Including the closing tag in the search ties the match to the title element, so the same
    // words in the visible text could not be hit by mistake. The game's name and the dash stand
    // before the match and are left alone, which keeps them the same in every language.
    const std::size_t titleAt = page.find(title);
    // Without a translation the English title is already right, and calling an empty std::function
    // would throw std::bad_function_call. The words are passed here as a short text of their own,
    // apart from the large parts, and have to stay equal to those in kHead's title. The closing
    // tag was part of the match, so it is put back after the translated words. The std::string
    // around the call is needed because two C strings cannot be added with +.
    if (translate && titleAt != std::string::npos)
        page.replace(titleAt, title.size(),
                     std::string(translate("Rules of the game")) + "</title>");
    // rulesText() cuts this string from the first "<section" to the first "<footer", so both tags
    // have to survive in every translation. Between them it knows the tags in tagText() and the
    // entities in kEntities: a tag it doesn't know vanishes, but an unlisted entity appears letter
    // for letter on the rules screen. "&middot;" is not in that table and does no harm because it
    // stands in the footer, outside the cut. An entity new to the sections needs a row there as
    // well.
    return page;
}

// Builds the page, writes it in one go and returns only if all of it reached the file; on failure
// the program ends here, so callers have no result to check. An existing file of the same name is
// replaced. When pages are written in several languages to one folder, each call needs its own
// `name`, or the last one wins.
void generateRules(const std::string& outDir, const std::string& name, const Translate& translate,
                   const std::string& language) {
    // The path operator puts in a separator where one is needed, so `outDir` may end with a slash
    // or not. An empty `outDir` leaves just `name`, which is then relative to the working
    // directory. An absolute `name` would replace `outDir` altogether.
    const std::filesystem::path path = std::filesystem::path(outDir) / name;
    // Passing an error code selects the overload that reports failure through it instead of
    // throwing filesystem_error. The value is deliberately not examined: if the folder is missing
    // after this, fopen() fails and the message below names the path.
    std::error_code ec;
    // Must come before fopen(), which creates files but no folders. Using the parent of the full
    // path rather than `outDir` also covers a `name` with a folder in it: "out" and
    // "de/rules.html" create both "out" and "out/de". Folders that exist already are no error.
    std::filesystem::create_directories(path.parent_path(), ec);
    // The text is complete before the file is opened, so an exception thrown while building it
    // leaves an earlier file untouched; opening for writing would already have emptied it.
    const std::string page = rulesPage(translate, language);
    // Binary mode keeps each newline a single byte; text mode on Windows would write two and make
    // the file differ between platforms. The temporary string behind c_str() lives until the end
    // of this statement, which is long enough for the call.
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    // With an item size of 1 the return value counts bytes and can be compared with the page's
    // length; a smaller count means a partial write, for instance on a full disk. When the file
    // did not open, the test of `f` comes first and fwrite() is not called with a null pointer.
    const bool written = f && std::fwrite(page.data(), 1, page.size(), f) == page.size();
    // Closing flushes what the library still holds in its buffer, so an error can show up here
    // although fwrite() accepted every byte. It is a statement of its own, not joined to
    // `written`, so that the file is closed after a failed write too. A null `f` gives false
    // without calling fclose(), which must not receive one.
    const bool closed = f && std::fclose(f) == 0;
    // Brings together three failures: the file did not open (both flags false), the write was
    // short, or the final flush failed.
    if (!written || !closed) {
        // Goes to stderr so that it stays apart from normal output. The joined path is printed,
        // not just `name`, because it shows which folder was tried.
        std::fprintf(stderr, "velantra-assets: %s: cannot write\n", path.string().c_str());
        // The nonzero status lets a build step that runs this program stop. std::exit() does not
        // unwind the stack, so destructors of local objects here and in the callers do not run;
        // the file has been closed by then if it was open.
        std::exit(1);
    }
}

}  // namespace art
