#include "core/listings/listing_news.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "core/listings/listing_key.h"
#include "core/text/text_fold.h"
#include "qt_printing.h"

namespace quintavia {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(TextFold, CaseAccentsAndPunctuationFoldAlike) {
    const std::pair<QString, QString> cases[] = {
        {u"MAGAZZINO"_s, u"magazzino"_s},
        {u"Caffè"_s, u"caffe"_s},
        {u"  Addetto/a   MAGAZZINO, (Roma) "_s, u"addetto a magazzino roma"_s},
        {u"Città-Più"_s, u"citta piu"_s},
        {u"ﬁnanza"_s, u"finanza"_s},  // a ligature is its letters
        {u"Autista \U0001F69A C"_s, u"autista c"_s},
        {u"?!…"_s, u""_s},
    };
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(FoldText(text), folded) << text.toStdString();
}

TEST(ListingFilters, WholeWordsCaseAndAccentsAside) {
    struct Case {
        const char* what;
        QString include;
        QString exclude;
        QString title;
        bool passes;
    };
    const Case cases[] = {
        {"no words", u""_s, u" , "_s, u"Cuoco"_s, true},
        {"an included word in capitals", u"magazzino"_s, u""_s, u"ADDETTO MAGAZZINO"_s, true},
        {"an accent the title lacks", u"caffè"_s, u""_s, u"Barista CAFFE centrale"_s, true},
        {"part of a word is no word", u"magazzino"_s, u""_s, u"Magazziniere"_s, false},
        {"one of several", u"cuoco, barista"_s, u""_s, u"Barista serale"_s, true},
        {"none of several", u"cuoco, barista"_s, u""_s, u"Cameriere"_s, false},
        {"a phrase, in a row", u"addetto magazzino"_s, u""_s, u"Addetto al magazzino"_s, false},
        {"a phrase matched", u"addetto al magazzino"_s, u""_s, u"Addetto al magazzino"_s, true},
        {"excluded", u""_s, u"stage"_s, u"Stage in cucina"_s, false},
        {"excluded beats included", u"cucina"_s, u"stage"_s, u"Stage in cucina"_s, false},
        {"an excluded part of a word", u""_s, u"stage"_s, u"Stagista"_s, true},
        {"an excluded agency", u""_s, u"lavoro facile"_s, u"Magazziniere"_s, false},
        {"an agency's name includes too", u"facile"_s, u""_s, u"Magazziniere"_s, true},
        {"an excluded place", u""_s, u"piemonte"_s, u"Magazziniere"_s, false},
        {"an included place", u"vercelli"_s, u""_s, u"Magazziniere"_s, true},
        {"a phrase does not run from the title into the company", u"magazziniere lavoro"_s, u""_s,
         u"Magazziniere"_s, false},
        {"punctuation around words", u"part-time"_s, u""_s, u"Commesso (part time)"_s, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassesFilters(FiltersFrom(c.include, c.exclude), c.title, u"Lavoro Facile Srl"_s,
                                u"Vercelli, Piemonte"_s),
                  c.passes)
            << c.what;
}

SiteRule Site(const char* id, FindBy findBy = FindBy::Selector) {
    SiteRule rule;
    rule.id = QString::fromLatin1(id);
    rule.name = rule.id.toUpper();
    rule.findBy = findBy;
    return rule;
}

QList<Listing> Listings(const QStringList& titles) {
    QList<Listing> listings;
    for (const QString& title : titles)
        listings.append({title, QUrl(u"https://lavoro.example/"_s + FoldText(title))});
    return listings;
}

QStringList Titles(const News& news) {
    QStringList titles;
    for (const FoundListing& found : news.found) titles.append(found.title);
    return titles;
}

// What each capture of a site brings, step by step on one memory.
TEST(FindNews, OnlyListingsNeverSeenOnTheSameSearchAreNews) {
    const QDateTime start(QDate(2026, 12, 1), QTime(9, 0), QTimeZone(3600));
    struct Step {
        const char* what;
        const char* site;
        QString search;
        QStringList page;
        QStringList news;
    };
    const QString lazio = u"https://lavoro.example/?l=Lazio"_s;
    const QString veneto = u"https://lavoro.example/?l=Veneto"_s;
    const Step steps[] = {
        {"the first capture learns", "a", lazio, {u"Uno"_s, u"Due"_s}, {}},
        {"the same page", "a", lazio, {u"Uno"_s, u"Due"_s}, {}},
        {"three at once, in page order",
         "a",
         lazio,
         {u"Cinque"_s, u"Quattro"_s, u"Tre"_s, u"Uno"_s},
         {u"Cinque"_s, u"Quattro"_s, u"Tre"_s}},
        {"one that comes back", "a", lazio, {u"Due"_s, u"Sei"_s}, {u"Sei"_s}},
        {"another region learns", "a", veneto, {u"Sette"_s, u"Otto"_s}, {}},
        {"back to the first region learns", "a", lazio, {u"Nove"_s}, {}},
        {"another site learns on its own", "b", lazio, {u"Uno"_s}, {}},
        {"an empty page learns nothing", "c", lazio, {}, {}},
        {"nor does a page of titleless listings", "c", lazio, {u"  "_s}, {}},
        {"so the next page learns", "c", lazio, {u"Dieci"_s}, {}},
    };
    ListingMemory memory;
    int minute = 0;
    for (const Step& step : steps) {
        const QDateTime when = start.addSecs(60 * ++minute);
        const News news = FindNews(memory, Site(step.site), step.search, Listings(step.page),
                                   QUrl(step.search), {}, when);
        EXPECT_EQ(Titles(news), step.news) << step.what;
        EXPECT_EQ(news.announced, QList<bool>(step.news.size(), true)) << step.what;
        for (const FoundListing& found : news.found) {
            EXPECT_EQ(found.when, when) << step.what;
            EXPECT_EQ(found.siteId, QString::fromLatin1(step.site)) << step.what;
            EXPECT_EQ(found.link, QUrl(u"https://lavoro.example/"_s + FoldText(found.title)));
            EXPECT_EQ(found.page, QUrl(step.search)) << step.what;
        }
    }
    EXPECT_EQ(memory.sites.value(u"a"_s).search, lazio);
    EXPECT_FALSE(memory.sites.contains(u"d"_s));
}

// A site without links knows its one listing by its title; the memory keeps the newest keys,
// those still on the page among them, and the first few pages' keys drop out first.
TEST(FindNews, KeysAreTitlesWithoutLinksAndTheNewestAreKept) {
    ListingMemory memory;
    const QDateTime when(QDate(2026, 12, 1), QTime(9, 0), QTimeZone(3600));
    const QString search = u"http://board.example/"_s;
    const SiteRule marker = Site("m", FindBy::Marker);
    const auto capture = [&](const QString& title) {
        return FindNews(memory, marker, search, {{title, QUrl(search)}}, QUrl(search), {}, when);
    };
    EXPECT_TRUE(capture(u"Cuoco"_s).found.isEmpty());
    const News news = capture(u"Barista"_s);
    ASSERT_EQ(news.found.size(), 1);
    EXPECT_TRUE(news.found[0].link.isEmpty());
    EXPECT_EQ(news.found[0].address(), QUrl(search));
    EXPECT_TRUE(capture(u"Cuoco"_s).found.isEmpty());  // seen before

    // A page that stays on top while thousands of others come and go is never new again.
    const SiteRule board = Site("s");
    QList<Listing> page = Listings({u"Sempre in cima"_s});
    EXPECT_TRUE(FindNews(memory, board, search, page, {}, {}, when).found.isEmpty());
    qsizetype found = 0;
    for (int n = 0; n < kSeenKeysKept + 100; ++n) {
        page.resize(1);
        page.append({u"Annuncio %1"_s.arg(n), QUrl(u"https://board.example/%1"_s.arg(n))});
        found += FindNews(memory, board, search, page, {}, {}, when).found.size();
    }
    EXPECT_EQ(found, kSeenKeysKept + 100);
    EXPECT_EQ(memory.sites[u"s"_s].keys.size(), kSeenKeysKept);
    EXPECT_EQ(memory.sites[u"s"_s].keys.last(), u"https://lavoro.example/sempre%20in%20cima"_s);
}

TEST(FindNews, FilteredAndOtherSitesJobsAreRecordedButNotAnnounced) {
    ListingMemory memory;
    const QDateTime monday(QDate(2026, 11, 30), QTime(9, 0), QTimeZone(3600));
    const QString search = u"https://x.example/"_s;
    const ListingFilters filters = FiltersFrom({}, u"stage"_s);
    const auto capture = [&](const char* site, const QStringList& titles, const QDateTime& when) {
        return FindNews(memory, Site(site), search, Listings(titles), QUrl(search), filters, when);
    };
    capture("a", {u"Vecchio"_s}, monday);
    capture("b", {u"Vecchio"_s}, monday);
    const News a = capture("a", {u"Cuoco, capo partita"_s, u"Stage in cucina"_s}, monday);
    ASSERT_EQ(a.found.size(), 2);
    EXPECT_EQ(a.announced, (QList<bool>{true, false}));
    EXPECT_TRUE(a.found[1].filtered);

    // The same job, written otherwise, on another site within the week; and again a week on.
    const News b = capture("b", {u"CUOCO - Capo Partita"_s}, monday.addDays(6));
    ASSERT_EQ(b.found.size(), 1);
    EXPECT_EQ(b.announced, QList<bool>{false});
    EXPECT_EQ(b.found[0].alsoOn, u"A"_s);
    EXPECT_FALSE(b.found[0].filtered);
    // A week on, the job is news again on a site that learned its page before.
    capture("c", {u"Vecchio"_s}, monday.addDays(8));
    const News c = capture("c", {u"Cuoco: capo partita"_s}, monday.addDays(8));
    ASSERT_EQ(c.found.size(), 1);
    EXPECT_EQ(c.announced, QList<bool>{true});
    // The filtered one was never announced, and what is older than a week is forgotten.
    EXPECT_EQ(memory.announced.size(), 1);
}

// A run killed after writing the history and before storing what it saw: the next run reads
// the history back, and nothing in it is news again.
TEST(FindNews, WhatTheHistoryHoldsIsSeenAfterAKill) {
    const QDateTime when(QDate(2026, 12, 1), QTime(9, 0), QTimeZone(3600));
    const QString search = u"https://lavoro.example/?l=Lazio"_s;
    const SiteRule board = Site("a");
    const SiteRule marker = Site("m", FindBy::Marker);
    ListingMemory memory;
    FindNews(memory, board, search, Listings({u"Uno"_s}), QUrl(search), {}, when);
    FindNews(memory, marker, search, {{u"CUOCO"_s, QUrl(search)}}, QUrl(search), {}, when);

    // As the history reads back: a site's name, the address, the title.
    const QList<Listing> page = Listings({u"Due"_s, u"Uno"_s});
    const QList<FoundListing> history = {
        {.site = u"A"_s, .title = u"Due"_s, .page = page[0].link},
        {.site = u"M"_s, .title = u"BARISTA"_s, .page = QUrl(search)},
        {.site = u"Z"_s, .title = u"Altrove"_s, .page = QUrl(u"https://z.example/1"_s)},
    };
    LearnFromHistory(memory, {board, marker, Site("z")}, history);
    EXPECT_FALSE(memory.sites.contains(u"z"_s));
    EXPECT_TRUE(FindNews(memory, board, search, page, QUrl(search), {}, when).found.isEmpty());
    EXPECT_TRUE(
        FindNews(memory, marker, search, {{u"BARISTA"_s, QUrl(search)}}, QUrl(search), {}, when)
            .found.isEmpty());
    EXPECT_EQ(Titles(FindNews(memory, board, search, Listings({u"Tre"_s, u"Due"_s}), QUrl(search),
                              {}, when)),
              QStringList{u"Tre"_s});
}

// A board whose links carry a new token at every load, and cards that tell their company.
QList<Listing> Tokened(const QStringList& titles, int load) {
    QList<Listing> listings;
    for (qsizetype i = 0; i < titles.size(); ++i)
        listings.append({titles[i],
                         QUrl(u"https://lavoro.example/o/%1?refId=%2&position=%3"_s.arg(
                             FoldText(titles[i]).replace(u' ', u'-'), QString::number(load),
                             QString::number(i))),
                         u"Ditta %1"_s.arg(i)});
    return listings;
}

QList<Listing> Random(const QStringList& titles, int load) {
    QList<Listing> listings;
    for (qsizetype i = 0; i < titles.size(); ++i)
        listings.append(
            {titles[i], QUrl(u"https://lavoro.example/o/%1-%2"_s.arg(load).arg(i)), u"Ditta"_s});
    return listings;
}

// Links that only change their tokens are the same listings; links that change whole, with the
// same titles, trip the guard once: nothing is announced, and the site is known by title and
// company from then on.
TEST(FindNews, LinksThatNeverStayAnnounceNothingOld) {
    const QDateTime when(QDate(2026, 12, 1), QTime(9, 0), QTimeZone(3600));
    const QString search = u"https://lavoro.example/?l=Lazio"_s;
    const QStringList cards = {u"Cuoco"_s, u"Barista"_s, u"Magazziniere"_s, u"Autista"_s};
    const struct Step {
        const char* what;
        QList<Listing> page;
        QStringList news;
        bool tripped;
    } steps[] = {
        {"the first load learns", Random(cards, 0), {}, false},
        {"the same titles, every link new", Random(cards, 1), {}, true},
        {"by title from then on", Random(cards, 2), {}, false},
        {"a new one is news",
         Random(QStringList{u"Commessa"_s} + cards, 3),
         {u"Commessa"_s},
         false},
    };
    ListingMemory memory;
    for (const Step& step : steps) {
        const News news = FindNews(memory, Site("r"), search, step.page, QUrl(search), {}, when);
        EXPECT_EQ(Titles(news), step.news) << step.what;
        EXPECT_EQ(!news.linksChange.isEmpty(), step.tripped) << step.what;
        EXPECT_TRUE(news.memoryChanged || !step.tripped) << step.what;
    }
    EXPECT_TRUE(memory.sites[u"r"_s].byTitle);
    EXPECT_TRUE(memory.sites[u"r"_s].keys.contains(u"Commessa\nDitta"_s));

    // Tokens alone never trip it: five loads are one.
    for (int load = 0; load < 5; ++load) {
        const News news =
            FindNews(memory, Site("t"), search, Tokened(cards, load), QUrl(search), {}, when);
        EXPECT_TRUE(news.found.isEmpty()) << load;
        EXPECT_TRUE(news.linksChange.isEmpty()) << load;
    }
    const News sixth =
        FindNews(memory, Site("t"), search, Tokened(QStringList{u"Commessa"_s} + cards, 6),
                 QUrl(search), {}, when);
    ASSERT_EQ(Titles(sixth), QStringList{u"Commessa"_s});
    EXPECT_EQ(sixth.found[0].link, QUrl(u"https://lavoro.example/o/commessa"_s));
    EXPECT_EQ(sixth.found[0].company, u"Ditta 0"_s);
    EXPECT_FALSE(memory.sites[u"t"_s].byTitle);

    // Other listings under other links, titles not seen last time, are news, however many.
    const QStringList others = {u"Uno"_s, u"Due"_s, u"Tre"_s, u"Quattro"_s, u"Cinque"_s};
    EXPECT_EQ(
        Titles(FindNews(memory, Site("t"), search, Random(others, 7), QUrl(search), {}, when)),
        others);
    EXPECT_FALSE(memory.sites[u"t"_s].byTitle);
}

// An earlier version knew a listing by its whole link; its canonical link still knows it,
// under a rule that now reads another key.
TEST(FindNews, WhatAnEarlierVersionKnewByItsLinkIsKnown) {
    const QDateTime when(QDate(2026, 12, 1), QTime(9, 0), QTimeZone(3600));
    const QString search = u"https://lavoro.example/?l=Lazio"_s;
    SiteRule rule = Site("k");
    rule.key = u"re:/o/(\\w+)"_s;
    ListingMemory memory;
    memory.sites[u"k"_s] = {search, {u"https://lavoro.example/o/cuoco"_s}};
    const News news = FindNews(memory, rule, search, Tokened({u"Cuoco"_s, u"Barista"_s}, 1),
                               QUrl(search), {}, when);
    EXPECT_EQ(Titles(news), QStringList{u"Barista"_s});
    EXPECT_EQ(memory.sites[u"k"_s].keys.mid(1), (QStringList{u"barista"_s, u"cuoco"_s}));
}

// One job, one announcement: the same title is one job only when nothing known tells the two
// apart.
TEST(FindNews, TheSameTitleIsOneJobUnlessTheCompanyOrPlaceTellsThemApart) {
    const QDateTime when(QDate(2026, 12, 1), QTime(9, 0), QTimeZone(3600));
    const struct {
        const char* what;
        QString company;
        QString place;
        QString otherCompany;
        QString otherPlace;
        bool once;
    } cases[] = {
        {"the same company, written otherwise", u"Acme Logistica S.r.l."_s, u"Milano"_s,
         u"ACME LOGISTICA S.R.L."_s, u"Roma"_s, true},
        {"two companies", u"Acme"_s, u"Milano"_s, u"Beta"_s, u"Milano"_s, false},
        {"one company unknown, the same place", u"Acme"_s, u"Milano"_s, u""_s, u"milano"_s, true},
        {"one company unknown, another place", u"Acme"_s, u"Milano"_s, u""_s, u"Roma"_s, false},
        {"neither known", u""_s, u""_s, u""_s, u""_s, true},
    };
    for (const auto& c : cases) {
        ListingMemory memory;
        const QString search = u"https://x.example/"_s;
        const auto capture = [&](const char* site, const QString& title, const QString& company,
                                 const QString& place) {
            const QList<Listing> page = {
                {title, QUrl(u"https://x.example/"_s + QLatin1StringView(site) + FoldText(title)),
                 company, place}};
            return FindNews(memory, Site(site), search, page, QUrl(search), {}, when);
        };
        capture("a", u"Vecchio"_s, {}, {});
        capture("b", u"Vecchio"_s, {}, {});
        ASSERT_EQ(capture("a", u"Magazziniere"_s, c.company, c.place).announced, QList<bool>{true});
        const News other = capture("b", u"MAGAZZINIERE"_s, c.otherCompany, c.otherPlace);
        ASSERT_EQ(other.found.size(), 1) << c.what;
        EXPECT_EQ(other.announced, QList<bool>{!c.once}) << c.what;
        EXPECT_EQ(other.found[0].alsoOn, c.once ? u"A"_s : QString()) << c.what;
    }
}

// The history names each listing's site by id with its key; older lines by the site's name,
// which two sites may share.
TEST(FindNews, TheHistoryTeachesBySiteIdAndKeyAndOlderLinesEverySiteOfTheName) {
    const QDateTime when(QDate(2026, 12, 1), QTime(9, 0), QTimeZone(3600));
    const QString search = u"https://lavoro.example/?l=Lazio"_s;
    SiteRule marker = Site("jobrapido", FindBy::Marker);
    SiteRule preset = Site("jobrapido-2025");
    marker.name = preset.name = u"Jobrapido"_s;
    const QString longLink = u"https://utente:segreto@lavoro.example/"_s + QString(3000, u'p');
    ListingMemory memory;
    for (const SiteRule* site : {&marker, &preset})
        FindNews(memory, *site, search, {{u"Vecchio"_s, QUrl(search)}}, QUrl(search), {}, when);
    const QList<FoundListing> history = {
        {.site = u"Jobrapido"_s, .title = u"CUOCO"_s, .page = QUrl(search)},
        {.siteId = u"jobrapido-2025"_s,
         .site = u"Jobrapido"_s,
         .title = u"Lungo"_s,
         .page = QUrl(u"https://lavoro.example/cut"_s),
         .key = longLink},
    };
    LearnFromHistory(memory, {marker, preset}, history);
    EXPECT_TRUE(
        FindNews(memory, marker, search, {{u"CUOCO"_s, QUrl(search)}}, QUrl(search), {}, when)
            .found.isEmpty());
    EXPECT_TRUE(
        FindNews(memory, preset, search, {{u"Lungo"_s, QUrl(longLink)}}, QUrl(search), {}, when)
            .found.isEmpty());
}

}  // namespace
}  // namespace quintavia
