"""Checks that the seven documents read right to a Russian reader: every
noun beside a number agrees with it, every word after a one-case
preposition is in that case, the glossary's stated counts are its real
ones, and both word-processing documents mark "Normal" as their default
paragraph style.

usage: test_documents_read_right.py [DOCUMENTS_DIR] [unittest options]
DOCUMENTS_DIR holds doc1.xls ... doc10.docx (default: the committed ones)."""
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import document_text  # noqa: E402
import russian_agreement  # noqa: E402

DOCS = document_text.documents_folder(sys.argv)
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'


def slips(text):
    return [str(p) for p in russian_agreement.number_phrases(text) if p.slip]


def unknown(text):
    return [str(p) for p in russian_agreement.number_phrases(text) if p.kind == 'unknown']


class RuleSet(unittest.TestCase):
    """The rules themselves, on phrases whose right form is known."""

    NUMBERS = [  # text, the phrases that are slips
        ('(53 терминов; всего в глоссарии 161)', ['53 терминов']),
        ('(53 термина; всего в глоссарии 161)', []),
        ('1 термин, 21 термин, 101 термин, 11 терминов, 111 терминов', []),
        ('2 термина, 24 термина, 12 терминов, 14 терминов, 5 терминов, 20 терминов, 25 терминов', []),
        ('21 терминов, 11 термин, 12 термина, 5 термина, 1 термина', ['21 терминов', '11 термин', '12 термина',
                                                                    '5 термина', '1 термина']),
        ('всего 1 440 терминов и 30 001 термин', []),
        ('5–20 терминов; 2–4 термина; 2–4 терминов', ['4 терминов']),
        ('не менее 0,2 процента, а не 0,2 процентов', ['0,2 процентов']),
        ('не менее 3 календарных дней; 2 календарных дня', []),
        ('не менее 3 календарных дня; 2 календарных дней', ['3 календарных дня', '2 календарных дней']),
        ('свыше 21 года, свыше 21 лет, до 6 часов, превышать 40 часов', ['21 лет']),
        ('за три месяца, не более трёх лет, в пять лет, в двух экземплярах, одним работником', []),
        ('за три месяцев, не более трёх года, в пять года, одного работник', ['три месяцев', 'трёх года',
                                                                            'пять года', 'одного работник']),
        ('на 2 работников и 2 работника', []),
        ('на 2024–2026 годы, с 1 января 2024 г. по 31 декабря 2026 г.', []),
        ('СМУ-7, Лист1, пунктом 5.14 Соглашения, 2-го разряда, 197-ФЗ, 30 000 руб., 72 × 20 м', []),
    ]

    def test_numbers(self):
        for text, expected in self.NUMBERS:
            with self.subTest(text=text):
                self.assertEqual(slips(text), expected)
                self.assertEqual(unknown(text), [])

    def test_a_noun_it_does_not_know_is_reported_not_passed(self):
        self.assertEqual(unknown('7 вагонов и 2 новых вагона'), ['7 вагонов', '2 новых вагона'])
        self.assertEqual(slips('7 вагонов и 2 новых вагона'), [])

    PREPOSITIONS = [  # text, the words that are slips
        ('заключённого между Объединение работодателей и Межрегиональный профессиональный союз',
         ['Объединение', 'Межрегиональный']),
        ('между Объединением работодателей и Межрегиональный профессиональный союз', ['Межрегиональный']),
        ('между Объединением работодателей и Межрегиональным профессиональным союзом', []),
        ('для работников, для его заключения, из-за неблагоприятных погодных условий, до приобъектного склада', []),
        ('для рабочие', ['рабочие']),
        ('к текущему уровню; к текущий уровень', ['текущий']),
        ('о социальном партнёрстве; о социальное партнёрство', ['социальное']),
        ('через технических инспекторов; КОНТРОЛЬ ЗА ВЫПОЛНЕНИЕМ СОГЛАШЕНИЯ', []),
        ('ОТ МЕЖРЕГИОНАЛЬНЫЙ ПРОФСОЮЗ', ['МЕЖРЕГИОНАЛЬНЫЙ']),
    ]

    def test_prepositions(self):
        for text, expected in self.PREPOSITIONS:
            with self.subTest(text=text):
                self.assertEqual([w for _, w, _ in russian_agreement.preposition_slips(text)], expected)


class Documents(unittest.TestCase):
    """The generated documents themselves."""

    @classmethod
    def setUpClass(cls):
        cls.texts = document_text.document_texts(DOCS)

    def each_piece(self):
        for name, pieces in self.texts.items():
            for place, text in pieces:
                yield name, place, text

    def test_every_document_has_text(self):
        for name, pieces in self.texts.items():
            self.assertGreater(len(pieces), 10, name)

    def test_numbers_agree_with_their_nouns(self):
        found = ['%s %s: %s' % (n, p, s) for n, p, t in self.each_piece() for s in slips(t)]
        self.assertEqual(found, [])

    def test_every_noun_beside_a_number_is_judged(self):
        found = ['%s %s: %s' % (n, p, s) for n, p, t in self.each_piece() for s in unknown(t)]
        self.assertEqual(found, [], 'add these nouns to the rule set')
        counted = sum(1 for _, _, t in self.each_piece()
                      for p in russian_agreement.number_phrases(t) if p.kind == 'counted')
        self.assertGreater(counted, 20)

    def test_words_after_prepositions_are_in_their_case(self):
        found = ['%s %s: %s %s (wants %s)' % ((n, p) + s) for n, p, t in self.each_piece()
                 for s in russian_agreement.preposition_slips(t)]
        self.assertEqual(found, [])

    def test_glossary_states_its_real_counts(self):
        import xlrd
        book = xlrd.open_workbook(os.path.join(DOCS, 'doc2.xls'))
        terms = {s.name: sum(1 for r in range(4, s.nrows) if s.cell(r, 0).ctype == xlrd.XL_CELL_NUMBER)
                 for s in book.sheets()}
        for sheet in book.sheets():
            with self.subTest(sheet=sheet.name):
                stated = re.search(r'\((\d+) (\w+); всего в глоссарии (\d+)\)', sheet.cell(1, 0).value)
                self.assertIsNotNone(stated, sheet.cell(1, 0).value)
                self.assertEqual(int(stated.group(1)), terms[sheet.name])
                self.assertEqual(int(stated.group(3)), sum(terms.values()))


class DefaultStyles(unittest.TestCase):
    def test_normal_is_the_default_paragraph_style(self):
        for name in document_text.WORD_DOCUMENTS:
            with self.subTest(document=name):
                with zipfile.ZipFile(os.path.join(DOCS, name)) as z:
                    styles = ET.fromstring(z.read('word/styles.xml'))
                defaults = {}
                for s in styles.iter(W + 'style'):
                    if s.get(W + 'default') in ('1', 'true', 'on'):
                        defaults.setdefault(s.get(W + 'type'), []).append(s.get(W + 'styleId'))
                self.assertEqual(defaults.get('paragraph'), ['Normal'])
                # One default for each other kind of style too, as the format allows.
                for kind in ('character', 'table', 'numbering'):
                    self.assertEqual(len(defaults.get(kind, [])), 1, kind)
                normal = next(s for s in styles.iter(W + 'style') if s.get(W + 'styleId') == 'Normal')
                self.assertIsNone(normal.find(W + 'basedOn'))


if __name__ == '__main__':
    unittest.main()
