"""A small Russian rule set for the slips a reader notices first in our
documents: a noun that does not agree with the number beside it, and a
word that is not in the case its preposition governs.

Numbers: after 1, 21, 31 ... (not 11) the noun is singular in the phrase's
case; after 2-4, 22-24 ... (not 12-14) it is genitive singular where the
phrase is nominative or accusative and plural otherwise; after 0, 5-20,
25-30 ... and 11-14 it is genitive plural where the phrase is nominative or
accusative and plural otherwise; after a decimal fraction it is genitive
singular.  The phrase's case comes from the preposition or comparative in
front of the number, or from the form of a number written as a word.

Only the nouns in NOUNS are judged; number_phrases() reports every other
word it finds beside a number, so that a new noun is added here rather
than passed over."""
import re

CASES = ('nom', 'gen', 'dat', 'acc', 'ins', 'prep')


def _paradigm(forms):
    """{form: {(case, number)}} from 'nom gen dat acc ins prep' singular
    then plural, twelve forms in all."""
    words = forms.split()
    assert len(words) == 12, forms
    out = {}
    for i, w in enumerate(words):
        out.setdefault(w, set()).add((CASES[i % 6], 'sg' if i < 6 else 'pl'))
    return out


def _hard(stem, animate=False):
    """A masculine noun of the hard declension: термин, термина ..."""
    pl = stem + ('и' if stem[-1] in 'гкхжчшщ' else 'ы')
    return ('{0} {0}а {0}у {1} {0}ом {0}е {2} {0}ов {0}ам {3} {0}ами {0}ах'
            .format(stem, stem + 'а' if animate else stem, pl, stem + 'ов' if animate else pl))


# Nouns that stand beside a number in the documents, and whether they are animate.
NOUNS = {
    'термин': (_hard('термин'), False),
    'процент': (_hard('процент'), False),
    'час': (_hard('час'), False),
    'экземпляр': (_hard('экземпляр'), False),
    'период': (_hard('период'), False),
    'оборот': (_hard('оборот'), False),
    'цикл': (_hard('цикл'), False),
    'работник': (_hard('работник', animate=True), True),
    'месяц': ('месяц месяца месяцу месяц месяцем месяце месяцы месяцев месяцам месяцы месяцами месяцах', False),
    'раз': ('раз раза разу раз разом разе разы раз разам разы разами разах', False),
    'человек': ('человек человека человеку человека человеком человеке '
                'человек человек людям человек людьми людях', True),
    'год': ('год года году год годом году годы лет годам годы годами годах', False),
    'день': ('день дня дню день днём дне дни дней дням дни днями днях', False),
    'рубль': ('рубль рубля рублю рубль рублём рубле рубли рублей рублям рубли рублями рублях', False),
    'место': ('место места месту место местом месте места мест местам места местами местах', False),
    'величина': ('величина величины величине величину величиной величине '
                 'величины величин величинам величины величинами величинах', False),
    'бригада': ('бригада бригады бригаде бригаду бригадой бригаде бригады бригад бригадам бригады бригадами бригадах',
                False),
    'треть': ('треть трети трети треть третью трети трети третей третям трети третями третях', False),
}
FORMS = {}          # form -> [(lemma, {(case, number)})]
for _lemma, (_forms, _) in NOUNS.items():
    for _form, _readings in _paradigm(_forms).items():
        FORMS.setdefault(_form, []).append((_lemma, _readings))

MONTHS = set('января февраля марта апреля мая июня июля августа сентября октября ноября декабря'.split())
YEAR_WORDS = {'г', 'гг'} | {f for f, r in _paradigm(NOUNS['год'][0]).items()}
# Units and abbreviations, which do not decline: the first are written
# without a full stop, the second with one.
UNITS = {'м', 'м²', 'м³', 'мм', 'см', 'км', 'т', 'кг', 'ч', 'квт', 'кв', 'га', 'л'}
ABBREVIATIONS = set('г гг руб коп шт тыс млн млрд ед мес чел маш компл усл п пп стр гр'.split())

# What a preposition (or a comparative, or a noun that asks for a measure)
# in front of a number lets the counted phrase be.
GOVERNORS = {}
for _words, _cases in [
        ('в во на', {'acc', 'prep'}), ('за под', {'acc', 'ins'}), ('с со', {'gen', 'ins', 'acc'}),
        ('по', {'dat', 'acc', 'prep'}), ('к ко', {'dat'}), ('о об обо при', {'prep'}),
        ('между над перед', {'ins'}), ('через про сквозь', {'acc'}),
        ('до от из из-за без для у после кроме около сверх свыше более менее больше меньше '
         'позднее ранее ниже выше порядка течение размере пределах количестве сумме объёме возрасте', {'gen'})]:
    for _w in _words.split():
        GOVERNORS[_w] = _cases

# Numbers written as words: the noun readings each form allows.
_SG = lambda *cases: {(c, 'sg') for c in cases}
_PL = lambda *cases: {(c, 'pl') for c in cases}
NUMBER_WORDS = {}
for _words, _readings in [
        ('один одно', _SG('nom', 'acc')), ('одна', _SG('nom')), ('одну', _SG('acc')),
        ('одного', _SG('gen')), ('одной', _SG('gen', 'dat', 'ins', 'prep')), ('одному', _SG('dat')),
        ('одним', _SG('ins')), ('одном', _SG('prep')),
        ('два две три четыре оба обе', _SG('gen')),
        ('двух трёх четырёх обоих обеих', _PL('gen', 'prep')), ('двум трём четырём', _PL('dat')),
        ('двумя тремя четырьмя', _PL('ins')),
        ('пять шесть семь восемь девять десять одиннадцать двенадцать тринадцать четырнадцать пятнадцать '
         'шестнадцать семнадцать восемнадцать девятнадцать двадцать тридцать сорок пятьдесят шестьдесят '
         'семьдесят восемьдесят девяносто сто несколько', _PL('gen')),
        ('пяти шести семи восьми девяти десяти одиннадцати двенадцати тринадцати четырнадцати пятнадцати '
         'шестнадцати семнадцати восемнадцати девятнадцати двадцати тридцати пятидесяти нескольких',
         _PL('gen', 'dat', 'prep')),
        ('сорока ста', _PL('gen', 'dat', 'ins', 'prep'))]:
    for _w in _words.split():
        NUMBER_WORDS[_w] = _readings

# Words that end a phrase rather than name what is counted.
FUNCTION_WORDS = set(GOVERNORS) | set('и или а но не ни же ли бы что как чем где когда который '
                                      'которая которое которые та то те тот это этот'.split())
ADJECTIVE_ENDINGS = ('ыми', 'ими', 'ого', 'его', 'ому', 'ему', 'ых', 'их', 'ый', 'ий', 'ой', 'ая', 'яя',
                     'ое', 'ее', 'ые', 'ие', 'ым', 'им', 'ую', 'юю', 'ом', 'ем')

# Cases a word's ending leaves open, for the preposition check: only endings
# that rule some cases out, longest first; a stem of at least three letters.
ENDING_CASES = [
    ('ыми', {'ins'}), ('ими', {'ins'}), ('ого', {'gen', 'acc'}), ('его', {'gen', 'acc'}),
    ('ому', {'dat'}), ('ему', {'dat'}), ('ием', {'ins'}), ('ами', {'ins'}), ('ями', {'ins'}),
    ('ый', {'nom', 'acc'}), ('ий', {'nom', 'acc', 'gen'}), ('ая', {'nom'}), ('яя', {'nom'}), ('ую', {'acc'}), ('юю', {'acc'}),
    ('ые', {'nom', 'acc'}), ('ое', {'nom', 'acc'}), ('ие', {'nom', 'acc'}),
    ('ым', {'ins', 'dat'}), ('им', {'ins', 'dat'}), ('ых', {'gen', 'prep', 'acc'}), ('их', {'gen', 'prep', 'acc'}),
    ('ом', {'ins', 'prep'}), ('ем', {'ins', 'prep'}), ('ём', {'ins', 'prep'}),
    ('ах', {'prep'}), ('ях', {'prep'}), ('ам', {'dat'}), ('ям', {'dat'}), ('ов', {'gen', 'acc'}),
    ('ию', {'dat', 'acc'}), ('ью', {'ins', 'acc'}),
]
# Prepositions that govern one case only (or, for "через", the accusative).
PREPOSITION_CASES = {w: c for w, c in GOVERNORS.items()
                     if len(c) == 1 and w in ('до от из из-за без для у после кроме около сверх '
                                              'к ко о об обо при между над перед через про').split()}
# Pronouns and words that do not decline, whatever their ending looks like.
INDECLINABLE = set('его её ее их им ими них ним ними нём нем ней нею почти более менее также '
                   'всего ещё уже свыше сверх'.split())

TOKEN = re.compile(r'\d+(?:[ \u00a0\u202f]\d{3})*(?:,\d+)?|[^\W\d_]+(?:-[^\W\d_]+)*|\S')


class Token:
    def __init__(self, m, text):
        self.text = m.group()
        self.start, self.end = m.start(), m.end()
        self.before = text[self.start - 1] if self.start else ' '
        self.after = text[self.end] if self.end < len(text) else ' '
        self.lower = self.text.lower()
        self.is_number = self.text[0].isdigit()
        self.is_word = self.text[0].isalpha()


def tokens(text):
    return [Token(m, text) for m in TOKEN.finditer(text)]


def number_class(number):
    """'one', 'few', 'many' or 'fraction' for a number written in digits."""
    if ',' in number:
        return 'fraction'
    n = int(re.sub(r'\D', '', number))
    if n % 10 == 1 and n % 100 != 11:
        return 'one'
    if 2 <= n % 10 <= 4 and not 12 <= n % 100 <= 14:
        return 'few'
    return 'many'


def allowed_readings(klass, cases, animate):
    """The noun readings a number of this class allows in phrases of these cases."""
    out = set()
    for case in cases:
        if klass == 'fraction':
            out.add(('gen', 'sg'))
        elif case in ('nom', 'acc'):
            out.add({'one': (case, 'sg'), 'few': ('gen', 'sg'), 'many': ('gen', 'pl')}[klass])
            if case == 'acc' and animate:      # an animate accusative looks like the genitive
                out.add(('gen', 'sg' if klass == 'one' else 'pl'))
        else:
            out.add((case, 'sg' if klass == 'one' else 'pl'))
    return out


def _is_adjective(word):
    return word.endswith(ADJECTIVE_ENDINGS) and word not in FORMS and word not in FUNCTION_WORDS


class Phrase:
    """A number and what follows it: the counted noun, or why there is none."""

    def __init__(self, number, words, noun, kind, allowed=None):
        self.number, self.words, self.noun, self.kind, self.allowed = number, words, noun, kind, allowed

    @property
    def slip(self):
        if self.kind != 'counted':
            return False
        readings = set().union(*(r for _, r in FORMS[self.noun]))
        return not readings & self.allowed

    def __str__(self):
        return '%s %s' % (self.number, ' '.join(self.words))


def number_phrases(text):
    """Every number in text, in digits or words, with what stands after it."""
    toks = tokens(text)
    out = []
    for i, t in enumerate(toks):
        if t.is_number:
            if t.before.isalnum() or t.before in '-.,/' or not t.after.isspace():
                continue                 # part of a name, a label or a code: СМУ-7, 5.14, Лист1, 2-го
            prev = toks[i - 1] if i else None
            if prev is not None and prev.text == '–' and prev.end == t.start and i > 1 and toks[i - 2].is_number:
                prev = toks[i - 3] if i > 2 else None     # the end of a range: the range's own context
            cases = GOVERNORS.get(prev.lower, {'nom', 'acc'}) if prev is not None and prev.is_word \
                else {'nom', 'acc'}
            rule = lambda animate, k=number_class(t.text), c=cases: allowed_readings(k, c, animate)
        elif t.is_word and t.lower in NUMBER_WORDS:
            rule = lambda animate, r=NUMBER_WORDS[t.lower]: r
        else:
            continue
        out.append(_phrase(t, toks[i + 1:i + 4], rule))
    return [p for p in out if p is not None]


def _phrase(number, following, rule):
    words = []
    for w in following:
        if not w.is_word:
            break
        words.append(w.text)
        if len(words) == 1 and number.is_number and len(number.text) == 4 and w.lower in YEAR_WORDS:
            return Phrase(number.text, words, None, 'year')
        if w.lower in FORMS:
            animate = any(NOUNS[lemma][1] for lemma, _ in FORMS[w.lower])
            return Phrase(number.text, words, w.lower, 'counted', rule(animate))
        if len(words) == 1 and (w.lower in MONTHS or w.lower in FUNCTION_WORDS or w.lower in UNITS
                                or (w.after == '.' and w.lower in ABBREVIATIONS)):
            return Phrase(number.text, words, None, 'not counted')
        if not _is_adjective(w.lower) or len(words) == 3:
            break
    if not words:
        return None
    return Phrase(number.text, words, None, 'unknown')


def _cases_of(word):
    for ending, cases in ENDING_CASES:
        if word.endswith(ending) and len(word) - len(ending) >= 3:
            return cases
    return None


def preposition_slips(text):
    """(preposition, word, case wanted) for each word whose ending rules out
    the case its preposition governs; after "между" every member joined by
    "и" counts, up to the end of the clause."""
    toks = tokens(text)
    slips = []
    for i, t in enumerate(toks):
        cases = PREPOSITION_CASES.get(t.lower) if t.is_word else None
        if not cases:
            continue
        heads = [i + 1]
        if t.lower == 'между':
            for j in range(i + 1, len(toks)):
                if toks[j].text in ',;:.()—' or toks[j].is_number:
                    break
                if toks[j].lower == 'и':
                    heads.append(j + 1)
        for h in heads:
            if h >= len(toks) or not toks[h].is_word:
                continue
            w = toks[h]
            if w.before == '«' or (w.text.isupper() and len(w.text) <= 4) or w.lower in INDECLINABLE:
                continue
            found = _cases_of(w.lower.rsplit('-', 1)[-1])
            if found is not None and not found & cases:
                slips.append((t.text, w.text, '/'.join(sorted(cases))))
    return slips
