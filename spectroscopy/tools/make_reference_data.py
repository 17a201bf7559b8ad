#!/usr/bin/env python3
"""Writes the spectroscopy reference files of dats/datfiles/atomdata/:
the IR correlation table (enirdata.dat, noirdata.dat), the 1H and 13C shift
tables (enhnmr.dat, nohnmr.dat, encnmr.dat, nocnmr.dat) and the common EI
fragment ions (enmsfrag.dat, nomsfrag.dat).

Facts come from standard correlation tables (R. M. Silverstein, F. X. Webster,
D. J. Kiemle, Spectrometric Identification of Organic Compounds, 7th ed.;
D. L. Pavia, G. M. Lampman, G. S. Kriz, Introduction to Spectroscopy, 4th ed.;
F. W. McLafferty, F. Turecek, Interpretation of Mass Spectra, 4th ed.), checked
against spectra of the NIST Chemistry WebBook (SRD 69) and nmrshiftdb2. The
wording is our own.

The fragment masses (line 2 of each MS record) are left empty here and filled
by the formula engine: build the target valdro_msfrag_masses and run
  build/spectroscopy/valdro_msfrag_masses dats/datfiles/atomdata/enmsfrag.dat
  build/spectroscopy/valdro_msfrag_masses dats/datfiles/atomdata/nomsfrag.dat
so that the stored masses are exactly the engine's.

Files are Windows-1252 with CR LF line ends. Usage: make_reference_data.py DATS_DIR
"""
import os
import re
import sys

IR_SOURCE = [
    "Infrared correlation table: one record per group, up to eight absorption ranges in cm-1.",
    "Ranges from Silverstein, Webster & Kiemle (Spectrometric Identification of Organic Compounds, 7th ed.)",
    "and Pavia, Lampman & Kriz (Introduction to Spectroscopy, 4th ed.), checked against NIST Chemistry WebBook spectra.",
]
IR_SOURCE_NO = [
    "Korrelasjonstabell for infrarødt: én post per gruppe, opptil åtte absorpsjonsområder i cm-1.",
    "Områder fra Silverstein, Webster & Kiemle (Spectrometric Identification of Organic Compounds, 7. utg.)",
    "og Pavia, Lampman & Kriz (Introduction to Spectroscopy, 4. utg.), kontrollert mot spektre i NIST Chemistry WebBook.",
]

# (English name, Norwegian name, English comment, Norwegian comment, ranges)
IR = [
    ("Alcohol O-H, free (dilute solution)", "Alkohol O-H, fri (fortynnet løsning)", "sharp band", "skarpt bånd", [(3584, 3650)]),
    ("Alcohol, primary (O-H, C-O)", "Alkohol, primær (O-H, C-O)", "broad H-bonded O-H; C-O stretch", "bredt H-bundet O-H; C-O-strekk", [(3200, 3550), (1000, 1075)]),
    ("Alcohol, secondary (O-H, C-O)", "Alkohol, sekundær (O-H, C-O)", "broad H-bonded O-H; C-O stretch", "bredt H-bundet O-H; C-O-strekk", [(3200, 3550), (1075, 1150)]),
    ("Alcohol, tertiary (O-H, C-O)", "Alkohol, tertiær (O-H, C-O)", "broad H-bonded O-H; C-O stretch", "bredt H-bundet O-H; C-O-strekk", [(3200, 3550), (1100, 1210)]),
    ("Phenol (O-H, C-O, ring)", "Fenol (O-H, C-O, ring)", "O-H broad; C-O near 1230", "O-H bredt; C-O nær 1230", [(3200, 3600), (1180, 1260), (1450, 1510), (1580, 1620)]),
    ("Carboxylic acid, saturated", "Karboksylsyre, mettet", "very broad O-H, C=O of the dimer, C-O, O-H bend", "svært bredt O-H, C=O i dimeren, C-O, O-H-bøy", [(2500, 3300), (1700, 1725), (1210, 1320), (900, 960)]),
    ("Carboxylic acid, aromatic or conjugated", "Karboksylsyre, aromatisk eller konjugert", "C=O lowered by conjugation", "C=O senket av konjugasjon", [(2500, 3300), (1680, 1700), (1210, 1320), (900, 960)]),
    ("Carboxylate ion (salt)", "Karboksylation (salt)", "asymmetric and symmetric CO2- stretch", "asymmetrisk og symmetrisk CO2- strekk", [(1550, 1610), (1300, 1420)]),
    ("Ester, saturated", "Ester, mettet", "C=O and two C-O stretches", "C=O og to C-O-strekk", [(1735, 1750), (1150, 1300), (1000, 1150)]),
    ("Ester, conjugated or aromatic", "Ester, konjugert eller aromatisk", "C=O lowered; C-O near 1280 and 1110", "C=O senket; C-O nær 1280 og 1110", [(1715, 1730), (1250, 1310), (1100, 1130)]),
    ("Acetate ester", "Acetatester", "C=O and the strong C-O near 1240", "C=O og sterkt C-O nær 1240", [(1735, 1750), (1230, 1250)]),
    ("Lactone, six-membered", "Lakton, seksring", "C=O as in open-chain esters", "C=O som i åpne estere", [(1735, 1750), (1050, 1250)]),
    ("Aldehyde, saturated", "Aldehyd, mettet", "C=O and the aldehyde C-H doublet", "C=O og aldehydets C-H-dublett", [(1720, 1740), (2800, 2860), (2700, 2760)]),
    ("Aldehyde, aromatic or conjugated", "Aldehyd, aromatisk eller konjugert", "C=O lowered; aldehyde C-H doublet", "C=O senket; aldehydets C-H-dublett", [(1685, 1710), (2800, 2860), (2700, 2760)]),
    ("Ketone, saturated (C=O)", "Keton, mettet (C=O)", "C=O stretch and C-CO-C bend", "C=O-strekk og C-CO-C-bøy", [(1705, 1725), (1100, 1230)]),
    ("Ketone, aryl or conjugated (C=O)", "Keton, aryl eller konjugert (C=O)", "C=O lowered by conjugation", "C=O senket av konjugasjon", [(1666, 1700)]),
    ("Ketone, cyclopentanone (C=O)", "Keton, syklopentanon (C=O)", "C=O raised by ring strain", "C=O hevet av ringspenning", [(1740, 1750)]),
    ("1,3-Diketone, enol form", "1,3-Diketon, enolform", "chelated C=O and C=C", "chelatert C=O og C=C", [(1580, 1640)]),
    ("Quinone (C=O)", "Kinon (C=O)", "conjugated C=O", "konjugert C=O", [(1660, 1690)]),
    ("Acid chloride", "Syreklorid", "C=O high; C-Cl", "høy C=O; C-Cl", [(1785, 1815), (550, 730)]),
    ("Acid anhydride, open-chain", "Syreanhydrid, åpen kjede", "two C=O bands and C-O", "to C=O-bånd og C-O", [(1800, 1830), (1740, 1775), (1000, 1300)]),
    ("Acid anhydride, cyclic", "Syreanhydrid, syklisk", "two C=O bands, the lower one stronger", "to C=O-bånd, det lavere sterkest", [(1840, 1870), (1770, 1800), (900, 1300)]),
    ("Amide, primary", "Amid, primært", "two N-H bands, amide I (C=O) and amide II (N-H bend)", "to N-H-bånd, amid I (C=O) og amid II (N-H-bøy)", [(3150, 3370), (1640, 1690), (1590, 1650)]),
    ("Amide, secondary", "Amid, sekundært", "one N-H band, amide I and amide II", "ett N-H-bånd, amid I og amid II", [(3250, 3330), (1630, 1680), (1510, 1570)]),
    ("Amide, tertiary", "Amid, tertiært", "C=O only", "bare C=O", [(1630, 1680)]),
    ("Carbamate (urethane)", "Karbamat (uretan)", "N-H, C=O and C-O", "N-H, C=O og C-O", [(3200, 3450), (1690, 1740), (1200, 1250)]),
    ("Amine, primary aliphatic", "Amin, primært alifatisk", "two N-H bands, N-H bend, C-N, N-H wag", "to N-H-bånd, N-H-bøy, C-N, N-H-vipp", [(3300, 3500), (1580, 1650), (1020, 1250), (665, 910)]),
    ("Amine, secondary aliphatic", "Amin, sekundært alifatisk", "one weak N-H band, C-N, N-H wag", "ett svakt N-H-bånd, C-N, N-H-vipp", [(3300, 3350), (1020, 1250), (665, 910)]),
    ("Amine, tertiary aliphatic", "Amin, tertiært alifatisk", "C-N only; no N-H", "bare C-N; ingen N-H", [(1020, 1250)]),
    ("Amine, primary aromatic", "Amin, primært aromatisk", "two N-H bands, N-H bend, aryl C-N", "to N-H-bånd, N-H-bøy, aryl-C-N", [(3300, 3500), (1580, 1650), (1250, 1335)]),
    ("Ammonium salt of an amine (N-H+)", "Ammoniumsalt av et amin (N-H+)", "broad N-H+ stretch and bend", "bredt N-H+-strekk og -bøy", [(2250, 3000), (1500, 1600)]),
    ("Amino acid (zwitterion)", "Aminosyre (zwitterion)", "NH3+ stretch, CO2- stretch, NH3+ bend", "NH3+-strekk, CO2--strekk, NH3+-bøy", [(2600, 3100), (1550, 1610), (1485, 1550), (1400, 1420)]),
    ("Nitrile (C#N)", "Nitril (C#N)", "sharp, medium", "skarpt, middels", [(2210, 2260)]),
    ("Isocyanate (N=C=O)", "Isocyanat (N=C=O)", "very strong, broad", "svært sterkt, bredt", [(2240, 2275)]),
    ("Alkyne, terminal", "Alkyn, terminalt", "sharp C-H, weak C#C, C-H bend", "skarpt C-H, svakt C#C, C-H-bøy", [(3260, 3330), (2100, 2140), (610, 700)]),
    ("Alkyne, internal (C#C)", "Alkyn, indre (C#C)", "weak or absent when symmetric", "svakt eller borte når symmetrisk", [(2190, 2260)]),
    ("Alkene, monosubstituted (vinyl)", "Alken, monosubstituert (vinyl)", "=C-H, C=C, two out-of-plane bends", "=C-H, C=C, to bøyninger ut av planet", [(3010, 3095), (1640, 1648), (985, 995), (905, 915)]),
    ("Alkene, 1,1-disubstituted", "Alken, 1,1-disubstituert", "=C-H, C=C, strong bend near 890", "=C-H, C=C, sterk bøy nær 890", [(3075, 3095), (1650, 1660), (885, 895)]),
    ("Alkene, cis-disubstituted", "Alken, cis-disubstituert", "=C-H, C=C, broad bend", "=C-H, C=C, bred bøy", [(3010, 3040), (1630, 1665), (675, 730)]),
    ("Alkene, trans-disubstituted", "Alken, trans-disubstituert", "=C-H, weak C=C, strong bend near 965", "=C-H, svakt C=C, sterk bøy nær 965", [(3010, 3040), (1665, 1675), (960, 975)]),
    ("Alkene, trisubstituted", "Alken, trisubstituert", "weak C=C, bend", "svakt C=C, bøy", [(1665, 1675), (790, 840)]),
    ("Diene, conjugated (C=C)", "Dien, konjugert (C=C)", "two C=C bands", "to C=C-bånd", [(1600, 1650), (3010, 3095)]),
    ("Alkane, methyl group (CH3)", "Alkan, metylgruppe (CH3)", "asymmetric and symmetric C-H, two bends", "asymmetrisk og symmetrisk C-H, to bøyninger", [(2950, 2975), (2860, 2885), (1450, 1470), (1370, 1380)]),
    ("Alkane, methylene group (CH2)", "Alkan, metylengruppe (CH2)", "two C-H stretches and the scissoring bend", "to C-H-strekk og saksebøyen", [(2915, 2935), (2845, 2865), (1445, 1475)]),
    ("Long chain (CH2)n, n >= 4", "Lang kjede (CH2)n, n >= 4", "rocking band near 720", "rokkebånd nær 720", [(720, 725), (2915, 2935)]),
    ("Isopropyl or gem-dimethyl group", "Isopropyl- eller gem-dimetylgruppe", "split CH3 bend of about equal bands", "splittet CH3-bøy med omtrent like bånd", [(1380, 1385), (1365, 1370)]),
    ("tert-Butyl group", "tert-Butylgruppe", "split CH3 bend, lower band stronger", "splittet CH3-bøy, nedre bånd sterkest", [(1390, 1395), (1365, 1370)]),
    ("Aromatic ring (C-H, C=C)", "Aromatisk ring (C-H, C=C)", "=C-H above 3000, two ring stretches", "=C-H over 3000, to ringstrekk", [(3000, 3100), (1580, 1600), (1450, 1500)]),
    ("Aromatic overtone pattern", "Aromatisk overtonemønster", "weak bands whose shape shows the substitution", "svake bånd der formen viser substitusjonen", [(1660, 2000)]),
    ("Benzene ring, monosubstituted", "Benzenring, monosubstituert", "ring C-H, C=C and two strong bends", "ring-C-H, C=C og to sterke bøyninger", [(3000, 3100), (1580, 1600), (1450, 1500), (730, 770), (690, 710)]),
    ("Benzene ring, ortho-disubstituted", "Benzenring, orto-disubstituert", "one strong bend", "én sterk bøy", [(3000, 3100), (1450, 1500), (735, 770)]),
    ("Benzene ring, meta-disubstituted", "Benzenring, meta-disubstituert", "three bends", "tre bøyninger", [(3000, 3100), (860, 900), (750, 810), (680, 725)]),
    ("Benzene ring, para-disubstituted", "Benzenring, para-disubstituert", "one strong bend", "én sterk bøy", [(3000, 3100), (1500, 1520), (800, 860)]),
    ("Ether, dialkyl (C-O-C)", "Eter, dialkyl (C-O-C)", "strong asymmetric C-O-C", "sterkt asymmetrisk C-O-C", [(1085, 1150)]),
    ("Ether, aryl alkyl", "Eter, arylalkyl", "two C-O bands", "to C-O-bånd", [(1200, 1275), (1020, 1075)]),
    ("Epoxide ring", "Epoksidring", "ring breathing and ring bends", "ringpusting og ringbøyninger", [(1230, 1280), (810, 950), (3000, 3050)]),
    ("Acetal or ketal", "Acetal eller ketal", "several C-O bands", "flere C-O-bånd", [(1040, 1150), (1150, 1190)]),
    ("Nitro group, aliphatic", "Nitrogruppe, alifatisk", "asymmetric and symmetric NO2 stretch", "asymmetrisk og symmetrisk NO2-strekk", [(1530, 1570), (1360, 1390)]),
    ("Nitro group, aromatic", "Nitrogruppe, aromatisk", "asymmetric and symmetric NO2 stretch", "asymmetrisk og symmetrisk NO2-strekk", [(1500, 1550), (1300, 1370)]),
    ("Imine or oxime (C=N)", "Imin eller oksim (C=N)", "variable intensity", "varierende styrke", [(1640, 1690)]),
    ("Oxime (O-H, C=N, N-O)", "Oksim (O-H, C=N, N-O)", "broad O-H, C=N, N-O", "bredt O-H, C=N, N-O", [(3100, 3600), (1640, 1690), (930, 960)]),
    ("Thiol (S-H)", "Tiol (S-H)", "weak, sharp", "svakt, skarpt", [(2550, 2600)]),
    ("Sulfide (C-S)", "Sulfid (C-S)", "weak", "svakt", [(600, 700)]),
    ("Sulfoxide (S=O)", "Sulfoksid (S=O)", "strong", "sterkt", [(1030, 1070)]),
    ("Sulfone (SO2)", "Sulfon (SO2)", "asymmetric and symmetric SO2", "asymmetrisk og symmetrisk SO2", [(1300, 1350), (1120, 1160)]),
    ("Sulfonamide", "Sulfonamid", "N-H and SO2 stretches", "N-H- og SO2-strekk", [(3200, 3400), (1300, 1370), (1140, 1180)]),
    ("Phosphate ester (P=O, P-O-C)", "Fosfatester (P=O, P-O-C)", "strong P=O and P-O-C", "sterkt P=O og P-O-C", [(1250, 1300), (970, 1050)]),
    ("Siloxane (Si-O-Si)", "Siloksan (Si-O-Si)", "very strong, broad", "svært sterkt, bredt", [(1000, 1130)]),
    ("Fluoroalkane (C-F)", "Fluoralkan (C-F)", "strong, often several bands", "sterkt, ofte flere bånd", [(1000, 1400)]),
    ("Chloroalkane (C-Cl)", "Kloralkan (C-Cl)", "strong", "sterkt", [(550, 850)]),
    ("Bromoalkane (C-Br)", "Bromalkan (C-Br)", "strong", "sterkt", [(515, 690)]),
    ("Iodoalkane (C-I)", "Jodalkan (C-I)", "strong", "sterkt", [(480, 600)]),
    ("Water (O-H stretch and bend)", "Vann (O-H-strekk og -bøy)", "moisture or water of crystallisation", "fuktighet eller krystallvann", [(3200, 3550), (1600, 1650)]),
    ("Carbon dioxide (air in the beam)", "Karbondioksid (luft i strålegangen)", "asymmetric stretch and bend", "asymmetrisk strekk og bøy", [(2330, 2370), (660, 675)]),
    ("Carbonate ion", "Karbonation", "inorganic salts", "uorganiske salter", [(1410, 1450), (860, 880)]),
    ("Nitrate ion", "Nitration", "inorganic salts", "uorganiske salter", [(1340, 1410), (815, 840)]),
    ("Sulfate ion", "Sulfation", "inorganic salts", "uorganiske salter", [(1080, 1130), (610, 680)]),
    ("Ammonium ion", "Ammoniumion", "inorganic salts", "uorganiske salter", [(3030, 3300), (1390, 1430)]),
    ("Phosphate ion", "Fosfation", "inorganic salts", "uorganiske salter", [(1000, 1100)]),
    ("Cyanide ion or metal cyanide", "Cyanidion eller metallcyanid", "sharp C#N", "skarpt C#N", [(2000, 2200)]),
]

H_SOURCE = [
    "1H NMR shift table (ppm from TMS): one record per environment, tolerance on line 3, shifts from line 4.",
    "Values from Silverstein, Webster & Kiemle (7th ed.) and Pavia, Lampman & Kriz (4th ed.),",
    "checked against spectra in nmrshiftdb2 and the SDBS collection.",
]
H_SOURCE_NO = [
    "1H-NMR-tabell over kjemiske skift (ppm fra TMS): én post per omgivelse, toleranse på linje 3, skift fra linje 4.",
    "Verdier fra Silverstein, Webster & Kiemle (7. utg.) og Pavia, Lampman & Kriz (4. utg.),",
    "kontrollert mot spektre i nmrshiftdb2 og SDBS-samlingen.",
]

# (English name, Norwegian name, English comment, Norwegian comment, tolerance, shifts)
H1 = [
    ("Tetramethylsilane, reference", "Tetrametylsilan, referanse", "TMS", "TMS", 0.1, [0.0]),
    ("Cyclopropane CH2", "Syklopropan CH2", "shielded ring protons", "skjermede ringprotoner", 0.2, [0.2]),
    ("Alkyl CH3 (R-CH3)", "Alkyl CH3 (R-CH3)", "methyl on a saturated carbon", "metyl på et mettet karbon", 0.15, [0.9]),
    ("Alkyl CH2 (R-CH2-R)", "Alkyl CH2 (R-CH2-R)", "methylene in a chain", "metylen i en kjede", 0.15, [1.3]),
    ("Alkyl CH (R3C-H)", "Alkyl CH (R3C-H)", "methine", "metin", 0.15, [1.5]),
    ("Cyclohexane CH2", "Sykloheksan CH2", "ring methylene", "ringmetylen", 0.1, [1.43]),
    ("Ethyl group on carbon (CH3-CH2-C)", "Etylgruppe på karbon (CH3-CH2-C)", "triplet and quartet", "triplett og kvartett", 0.15, [0.9, 1.3]),
    ("Isopropyl group on carbon", "Isopropylgruppe på karbon", "doublet and septet", "dublett og septett", 0.15, [0.9, 1.7]),
    ("tert-Butyl group on carbon", "tert-Butylgruppe på karbon", "singlet of nine protons", "singlett med ni protoner", 0.1, [0.9]),
    ("Allylic CH3 (C=C-CH3)", "Allylisk CH3 (C=C-CH3)", "methyl next to a double bond", "metyl ved en dobbeltbinding", 0.15, [1.7]),
    ("Allylic CH2 (C=C-CH2)", "Allylisk CH2 (C=C-CH2)", "", "", 0.15, [2.0]),
    ("Benzylic CH3 (Ar-CH3)", "Benzylisk CH3 (Ar-CH3)", "toluene 2.34", "toluen 2,34", 0.12, [2.33]),
    ("Benzylic CH2 (Ar-CH2-R)", "Benzylisk CH2 (Ar-CH2-R)", "", "", 0.15, [2.6]),
    ("Methyl ketone (CH3-CO-R)", "Metylketon (CH3-CO-R)", "acetone 2.17, butanone 2.14", "aceton 2,17, butanon 2,14", 0.1, [2.15]),
    ("Methylene next to a ketone (CO-CH2-R)", "Metylen ved et keton (CO-CH2-R)", "butanone 2.44", "butanon 2,44", 0.15, [2.45]),
    ("Acetyl of an acid or ester (CH3-COO)", "Acetyl i syre eller ester (CH3-COO)", "acetic acid 2.10, ethyl acetate 2.04", "eddiksyre 2,10, etylacetat 2,04", 0.1, [2.05]),
    ("Methylene next to a carboxyl (CH2-COOR)", "Metylen ved en karboksyl (CH2-COOR)", "", "", 0.15, [2.3]),
    ("Methyl of an aryl ketone (Ar-CO-CH3)", "Metyl i arylketon (Ar-CO-CH3)", "acetophenone 2.61", "acetofenon 2,61", 0.1, [2.6]),
    ("Methyl next to an aldehyde (CH3-CHO)", "Metyl ved et aldehyd (CH3-CHO)", "ethanal 2.20", "etanal 2,20", 0.1, [2.2]),
    ("Acetamide methyl (CH3-CONR2)", "Acetamidmetyl (CH3-CONR2)", "", "", 0.1, [2.0]),
    ("Methylamine (CH3-N)", "Metylamin (CH3-N)", "", "", 0.15, [2.3]),
    ("Methylene next to nitrogen (CH2-N)", "Metylen ved nitrogen (CH2-N)", "amines", "aminer", 0.2, [2.6]),
    ("N-Methyl amide (CH3-N-CO)", "N-Metylamid (CH3-N-CO)", "DMF 2.9", "DMF 2,9", 0.15, [2.85]),
    ("Methylthio (CH3-S)", "Metyltio (CH3-S)", "", "", 0.15, [2.1]),
    ("Acetonitrile-type methyl (CH3-CN)", "Metyl av acetonitriltype (CH3-CN)", "acetonitrile 2.0", "acetonitril 2,0", 0.1, [2.0]),
    ("Terminal alkyne (C#C-H)", "Terminalt alkyn (C#C-H)", "", "", 0.2, [2.5]),
    ("Methoxy group (CH3-O-R)", "Metoksygruppe (CH3-O-R)", "ethers and alcohols", "etere og alkoholer", 0.15, [3.3]),
    ("Methanol methyl (CH3-OH)", "Metanolmetyl (CH3-OH)", "", "", 0.1, [3.49]),
    ("Methylene of an alcohol or ether (CH2-O)", "Metylen i alkohol eller eter (CH2-O)", "ethanol 3.69", "etanol 3,69", 0.2, [3.6]),
    ("Methine of a secondary alcohol (CH-OH)", "Metin i sekundær alkohol (CH-OH)", "propan-2-ol 4.0", "propan-2-ol 4,0", 0.15, [4.0]),
    ("Ethanol pattern (CH3-CH2-OH)", "Etanolmønster (CH3-CH2-OH)", "triplet and quartet", "triplett og kvartett", 0.15, [1.22, 3.69]),
    ("Isopropanol pattern ((CH3)2CH-OH)", "Isopropanolmønster ((CH3)2CH-OH)", "doublet and septet", "dublett og septett", 0.15, [1.2, 4.0]),
    ("Methyl ester (COO-CH3)", "Metylester (COO-CH3)", "methyl acetate 3.67", "metylacetat 3,67", 0.12, [3.7]),
    ("Ethyl ester (COO-CH2-CH3)", "Etylester (COO-CH2-CH3)", "ethyl acetate 1.26 and 4.12", "etylacetat 1,26 og 4,12", 0.15, [1.26, 4.12]),
    ("Methoxy on a ring (Ar-O-CH3)", "Metoksy på en ring (Ar-O-CH3)", "anisole 3.80", "anisol 3,80", 0.1, [3.8]),
    ("Chloromethyl (CH2-Cl, CH3-Cl)", "Klormetyl (CH2-Cl, CH3-Cl)", "", "", 0.25, [3.5]),
    ("Bromomethyl (CH2-Br, CH3-Br)", "Brommetyl (CH2-Br, CH3-Br)", "", "", 0.25, [3.4]),
    ("Iodomethyl (CH2-I, CH3-I)", "Jodmetyl (CH2-I, CH3-I)", "", "", 0.2, [3.2]),
    ("Dichloromethane-type CH (CHCl2)", "CH av diklormetantype (CHCl2)", "dichloromethane 5.30", "diklormetan 5,30", 0.2, [5.3]),
    ("Fluoromethyl (CH2-F)", "Fluormetyl (CH2-F)", "", "", 0.2, [4.4]),
    ("Nitromethyl (CH2-NO2)", "Nitrometyl (CH2-NO2)", "nitromethane 4.3", "nitrometan 4,3", 0.15, [4.35]),
    ("Chloroform (CHCl3)", "Kloroform (CHCl3)", "residual solvent 7.26", "løsemiddelrest 7,26", 0.1, [7.26]),
    ("Alcohol O-H", "Alkohol O-H", "varies with concentration; broad", "varierer med konsentrasjon; bredt", 0.3, [1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0]),
    ("Phenol O-H", "Fenol O-H", "broad", "bredt", 0.3, [4.5, 5.0, 5.5, 6.0, 6.5, 7.0]),
    ("Amine N-H", "Amin N-H", "broad, varies", "bredt, varierer", 0.3, [0.6, 1.0, 1.5, 2.0, 2.5, 3.0]),
    ("Amide N-H", "Amid N-H", "broad", "bredt", 0.3, [5.5, 6.0, 6.5, 7.0, 7.5, 8.0]),
    ("Vinyl =CH2 (terminal alkene)", "Vinyl =CH2 (terminalt alken)", "", "", 0.2, [4.9]),
    ("Alkene =CH- (internal)", "Alken =CH- (indre)", "", "", 0.25, [5.4]),
    ("Vinyl ether or ester =CH-O", "Vinyleter eller -ester =CH-O", "", "", 0.2, [6.4]),
    ("Alpha,beta-unsaturated carbonyl, beta-H", "Alfa,beta-umettet karbonyl, beta-H", "", "", 0.25, [6.9]),
    ("Benzene", "Benzen", "singlet 7.34 (CDCl3)", "singlett 7,34 (CDCl3)", 0.1, [7.34]),
    ("Aromatic H, alkylbenzene", "Aromatisk H, alkylbenzen", "toluene 7.1 to 7.3", "toluen 7,1 til 7,3", 0.15, [7.17, 7.25]),
    ("Aromatic H next to a carbonyl", "Aromatisk H ved en karbonyl", "benzoic acid ortho-H 8.1", "benzosyre orto-H 8,1", 0.15, [8.05]),
    ("Aromatic H, benzoyl pattern", "Aromatisk H, benzoylmønster", "ortho, para and meta protons", "orto-, para- og metaprotoner", 0.15, [8.05, 7.6, 7.45]),
    ("Aromatic H next to an oxygen or nitrogen donor", "Aromatisk H ved oksygen- eller nitrogendonor", "phenols, anilines", "fenoler, aniliner", 0.2, [6.8]),
    ("Nitrobenzene ring H", "Nitrobenzen ring-H", "ortho 8.2", "orto 8,2", 0.15, [8.2, 7.55, 7.7]),
    ("Pyridine ring H", "Pyridin ring-H", "alpha 8.6", "alfa 8,6", 0.15, [8.6, 7.25, 7.65]),
    ("Furan ring H", "Furan ring-H", "", "", 0.15, [7.4, 6.35]),
    ("Aldehyde CHO, aliphatic", "Aldehyd CHO, alifatisk", "ethanal 9.79", "etanal 9,79", 0.15, [9.75]),
    ("Aldehyde CHO, aromatic", "Aldehyd CHO, aromatisk", "benzaldehyde 10.0", "benzaldehyd 10,0", 0.15, [10.0]),
    ("Formate H (H-COO)", "Formiat-H (H-COO)", "", "", 0.15, [8.05]),
    ("Carboxylic acid COOH", "Karboksylsyre COOH", "broad, 10 to 13", "bredt, 10 til 13", 0.3, [10.5, 11.0, 11.5, 12.0, 12.5]),
    ("Water in CDCl3", "Vann i CDCl3", "", "", 0.1, [1.56]),
    ("Water in DMSO-d6", "Vann i DMSO-d6", "", "", 0.1, [3.33]),
]

C_SOURCE = [
    "13C NMR shift table (ppm from TMS): one record per carbon environment, tolerance on line 3, shifts from line 4.",
    "Values from Silverstein, Webster & Kiemle (7th ed.) and Pavia, Lampman & Kriz (4th ed.),",
    "checked against spectra in nmrshiftdb2 and the SDBS collection.",
]
C_SOURCE_NO = [
    "13C-NMR-tabell over kjemiske skift (ppm fra TMS): én post per karbonomgivelse, toleranse på linje 3, skift fra linje 4.",
    "Verdier fra Silverstein, Webster & Kiemle (7. utg.) og Pavia, Lampman & Kriz (4. utg.),",
    "kontrollert mot spektre i nmrshiftdb2 og SDBS-samlingen.",
]

C13 = [
    ("Tetramethylsilane, reference", "Tetrametylsilan, referanse", "TMS", "TMS", 2, [0.0]),
    ("Cyclopropane CH2", "Syklopropan CH2", "", "", 3, [-2.8]),
    ("Alkyl CH3, primary", "Alkyl CH3, primær", "", "", 5, [14.0]),
    ("Alkyl CH2, secondary", "Alkyl CH2, sekundær", "", "", 5, [25.0]),
    ("Alkyl CH, tertiary", "Alkyl CH, tertiær", "", "", 5, [35.0]),
    ("Alkyl C, quaternary", "Alkyl C, kvartær", "", "", 5, [40.0]),
    ("Cyclohexane CH2", "Sykloheksan CH2", "", "", 2, [27.1]),
    ("Methyl of an ethyl group (CH3-CH2-X)", "Metyl i en etylgruppe (CH3-CH2-X)", "ethanol 18.1, ethyl acetate 14.2", "etanol 18,1, etylacetat 14,2", 3, [15.0]),
    ("Methyl of a methyl ketone (CH3-CO)", "Metyl i et metylketon (CH3-CO)", "acetone 30.8, butanone 29.4", "aceton 30,8, butanon 29,4", 3, [30.0]),
    ("Methyl of an acetyl ester or acid (CH3-COO)", "Metyl i acetylester eller -syre (CH3-COO)", "acetic acid 20.8, ethyl acetate 21.0", "eddiksyre 20,8, etylacetat 21,0", 2, [21.0]),
    ("Methyl next to an aldehyde (CH3-CHO)", "Metyl ved et aldehyd (CH3-CHO)", "ethanal 31.2", "etanal 31,2", 2, [31.0]),
    ("Methylene next to a carbonyl (CH2-CO)", "Metylen ved en karbonyl (CH2-CO)", "butanone 36.9", "butanon 36,9", 5, [37.0]),
    ("Benzylic CH3 (Ar-CH3)", "Benzylisk CH3 (Ar-CH3)", "toluene 21.4", "toluen 21,4", 2, [21.4]),
    ("Allylic CH3 (C=C-CH3)", "Allylisk CH3 (C=C-CH3)", "", "", 3, [18.0]),
    ("Methyl on nitrogen (CH3-N)", "Metyl på nitrogen (CH3-N)", "", "", 5, [35.0]),
    ("Methylene on nitrogen (CH2-N)", "Metylen på nitrogen (CH2-N)", "", "", 5, [45.0]),
    ("Methylthio carbon (CH3-S)", "Metyltiokarbon (CH3-S)", "", "", 4, [15.5]),
    ("Chloromethyl carbon (C-Cl)", "Klormetylkarbon (C-Cl)", "", "", 5, [45.0]),
    ("Bromomethyl carbon (C-Br)", "Brommetylkarbon (C-Br)", "", "", 5, [33.0]),
    ("Iodomethyl carbon (C-I)", "Jodmetylkarbon (C-I)", "", "", 5, [7.0]),
    ("Fluoromethyl carbon (C-F)", "Fluormetylkarbon (C-F)", "", "", 5, [84.0]),
    ("Dichloromethane carbon (CH2Cl2)", "Diklormetankarbon (CH2Cl2)", "", "", 2, [53.8]),
    ("Chloroform carbon (CDCl3)", "Kloroformkarbon (CDCl3)", "solvent triplet centre", "løsemiddeltriplett, midten", 2, [77.16]),
    ("Methoxy carbon (CH3-O)", "Metoksykarbon (CH3-O)", "ethers, methanol 50.4", "etere, metanol 50,4", 5, [55.0]),
    ("Methyl ester carbon (COO-CH3)", "Metylesterkarbon (COO-CH3)", "methyl acetate 51.5", "metylacetat 51,5", 2, [51.7]),
    ("Primary alcohol carbon (CH2-OH)", "Primært alkoholkarbon (CH2-OH)", "ethanol 58.3", "etanol 58,3", 4, [60.0]),
    ("Secondary alcohol carbon (CH-OH)", "Sekundært alkoholkarbon (CH-OH)", "propan-2-ol 64.5", "propan-2-ol 64,5", 4, [66.0]),
    ("Tertiary alcohol carbon (C-OH)", "Tertiært alkoholkarbon (C-OH)", "2-methylpropan-2-ol 69.1", "2-metylpropan-2-ol 69,1", 4, [71.0]),
    ("Ester O-CH2 carbon (COO-CH2)", "Ester O-CH2-karbon (COO-CH2)", "ethyl acetate 60.5", "etylacetat 60,5", 3, [61.0]),
    ("Ether O-CH2 carbon", "Eter O-CH2-karbon", "diethyl ether 65.9", "dietyleter 65,9", 4, [68.0]),
    ("Epoxide carbon", "Epoksidkarbon", "", "", 5, [45.0]),
    ("Acetal or ketal carbon (O-C-O)", "Acetal- eller ketalkarbon (O-C-O)", "", "", 5, [100.0]),
    ("Nitro carbon (C-NO2)", "Nitrokarbon (C-NO2)", "nitromethane 62.5", "nitrometan 62,5", 5, [70.0]),
    ("Alkyne carbon, terminal (C#C-H)", "Alkynkarbon, terminalt (C#C-H)", "", "", 4, [68.0]),
    ("Alkyne carbon, internal", "Alkynkarbon, indre", "", "", 5, [80.0]),
    ("Nitrile carbon (C#N)", "Nitrilkarbon (C#N)", "acetonitrile 116.9", "acetonitril 116,9", 4, [118.0]),
    ("Alkene =CH2 carbon", "Alkenkarbon =CH2", "", "", 5, [115.0]),
    ("Alkene =CH- carbon", "Alkenkarbon =CH-", "", "", 5, [125.0]),
    ("Alkene =C< carbon, substituted", "Alkenkarbon =C<, substituert", "", "", 5, [140.0]),
    ("Ethene carbon", "Etenkarbon", "", "", 2, [123.3]),
    ("Benzene carbon", "Benzenkarbon", "", "", 2, [128.4]),
    ("Aromatic CH carbon", "Aromatisk CH-karbon", "", "", 3, [125.5, 129.0]),
    ("Alkylbenzene ring (toluene type)", "Alkylbenzenring (toluentype)", "ipso 137.9, ortho 129.0, meta 128.2, para 125.3", "ipso 137,9, orto 129,0, meta 128,2, para 125,3", 2, [137.9, 129.0, 128.2, 125.3]),
    ("Aromatic carbon bearing oxygen (C-O)", "Aromatisk karbon med oksygen (C-O)", "phenol 155.0, anisole 159.9", "fenol 155,0, anisol 159,9", 5, [157.0]),
    ("Aromatic carbon bearing nitrogen (C-N)", "Aromatisk karbon med nitrogen (C-N)", "aniline 146.4, nitrobenzene 148.3", "anilin 146,4, nitrobenzen 148,3", 3, [147.0]),
    ("Benzoyl ring carbons", "Benzoylringkarboner", "benzoic acid ipso 129.4, ortho 130.3, meta 128.5, para 133.9", "benzosyre ipso 129,4, orto 130,3, meta 128,5, para 133,9", 2, [129.4, 130.3, 128.5, 133.9]),
    ("Aromatic carbon bearing halogen (C-Cl, C-Br)", "Aromatisk karbon med halogen (C-Cl, C-Br)", "chlorobenzene 134.3", "klorbenzen 134,3", 3, [134.0]),
    ("Pyridine ring carbons", "Pyridinringkarboner", "", "", 2, [150.0, 123.8, 136.0]),
    ("Furan ring carbons", "Furanringkarboner", "", "", 2, [142.8, 109.7]),
    ("Enol ether carbon (=C-O)", "Enoleterkarbon (=C-O)", "", "", 5, [150.0]),
    ("Carbonate carbon (O-CO-O)", "Karbonatkarbon (O-CO-O)", "", "", 4, [155.0]),
    ("Carbamate or urea carbon (N-CO-O, N-CO-N)", "Karbamat- eller ureakarbon (N-CO-O, N-CO-N)", "", "", 4, [157.0]),
    ("Amide carbonyl carbon", "Amidkarbonylkarbon", "acetamide 172.7", "acetamid 172,7", 4, [170.0]),
    ("Ester carbonyl carbon", "Esterkarbonylkarbon", "ethyl acetate 171.1", "etylacetat 171,1", 3, [170.5]),
    ("Ester carbonyl, conjugated or aromatic", "Esterkarbonyl, konjugert eller aromatisk", "methyl benzoate 167.1", "metylbenzoat 167,1", 2, [166.5]),
    ("Carboxylic acid carbonyl carbon", "Karboksylsyrekarbonylkarbon", "acetic acid 177.2", "eddiksyre 177,2", 4, [178.0]),
    ("Carboxylic acid carbonyl, aromatic", "Karboksylsyrekarbonyl, aromatisk", "benzoic acid 172.6", "benzosyre 172,6", 3, [172.0]),
    ("Acid chloride carbonyl carbon", "Syrekloridkarbonylkarbon", "acetyl chloride 170.4", "acetylklorid 170,4", 2, [170.0]),
    ("Acid anhydride carbonyl carbon", "Syreanhydridkarbonylkarbon", "acetic anhydride 166.6", "eddiksyreanhydrid 166,6", 2, [167.0]),
    ("Aldehyde carbonyl carbon", "Aldehydkarbonylkarbon", "ethanal 200.5", "etanal 200,5", 4, [201.0]),
    ("Aldehyde carbonyl, aromatic", "Aldehydkarbonyl, aromatisk", "benzaldehyde 192.3", "benzaldehyd 192,3", 3, [192.0]),
    ("Ketone carbonyl carbon, saturated", "Ketonkarbonylkarbon, mettet", "acetone 206.7, butanone 209.3, cyclohexanone 212", "aceton 206,7, butanon 209,3, sykloheksanon 212", 5, [209.0]),
    ("Ketone carbonyl, conjugated or aryl", "Ketonkarbonyl, konjugert eller aryl", "acetophenone 198.1", "acetofenon 198,1", 4, [198.0]),
    ("Carbon dioxide", "Karbondioksid", "", "", 2, [124.2]),
    ("Carbon disulfide", "Karbondisulfid", "", "", 2, [192.8]),
    ("Carbon monoxide (metal carbonyl)", "Karbonmonoksid (metallkarbonyl)", "", "", 5, [200.0]),
]

MS_SOURCE = [
    "Common positive fragment ions of 70 eV electron-ionisation mass spectra: isotope formula, calculated mass, assignment.",
    "Fragments from McLafferty & Turecek (Interpretation of Mass Spectra, 4th ed.) and Silverstein, Webster & Kiemle (7th ed.),",
    "checked against NIST Chemistry WebBook spectra. Masses calculated by the formula engine from IUPAC isotope masses.",
]
MS_SOURCE_NO = [
    "Vanlige positive fragmentioner i 70 eV elektronioniseringsmassespektre: isotopformel, beregnet masse, tilordning.",
    "Fragmenter fra McLafferty & Turecek (Interpretation of Mass Spectra, 4. utg.) og Silverstein, Webster & Kiemle (7. utg.),",
    "kontrollert mot spektre i NIST Chemistry WebBook. Massene er beregnet av formelmotoren fra IUPACs isotopmasser.",
]

# (formula with a charge, English assignment, Norwegian assignment); elements
# become their most abundant isotope unless the formula names one.
MS = [
    ("CH2+", "CH2+ methylene", "CH2+ metylen"),
    ("CH3+", "CH3+ methyl, from methyl groups", "CH3+ metyl, fra metylgrupper"),
    ("NH2+", "NH2+ from amines and amides", "NH2+ fra aminer og amider"),
    ("O+", "O+ atomic oxygen", "O+ atomært oksygen"),
    ("CH4+", "CH4+ molecular ion of methane", "CH4+ molekylion av metan"),
    ("OH+", "OH+ hydroxyl, from alcohols, acids and water", "OH+ hydroksyl, fra alkoholer, syrer og vann"),
    ("NH3+", "NH3+ molecular ion of ammonia", "NH3+ molekylion av ammoniakk"),
    ("H2O+", "H2O+ water (moisture, loss of water)", "H2O+ vann (fukt, tap av vann)"),
    ("H3O+", "H3O+ protonated water", "H3O+ protonert vann"),
    ("F+", "F+ from fluorine compounds", "F+ fra fluorforbindelser"),
    ("HF+", "HF+ from fluorine compounds", "HF+ fra fluorforbindelser"),
    ("C2H2+", "C2H2+ ethyne ion, from unsaturated and aromatic compounds", "C2H2+ etynion, fra umettede og aromatiske forbindelser"),
    ("CN+", "CN+ from nitriles and cyanides", "CN+ fra nitriler og cyanider"),
    ("C2H3+", "C2H3+ vinyl", "C2H3+ vinyl"),
    ("HCN+", "HCN+ hydrogen cyanide, from nitrogen heterocycles and amines", "HCN+ hydrogencyanid, fra nitrogenheterosykler og aminer"),
    ("CO+", "CO+ carbon monoxide, loss of CO", "CO+ karbonmonoksid, tap av CO"),
    ("N2+", "N2+ nitrogen (air)", "N2+ nitrogen (luft)"),
    ("C2H4+", "C2H4+ ethene ion, from ethyl groups and McLafferty loss", "C2H4+ etenion, fra etylgrupper og McLafferty-tap"),
    ("CH2N+", "CH2=NH+ from amines", "CH2=NH+ fra aminer"),
    ("CHO+", "HCO+ formyl, from aldehydes, alcohols and ethers", "HCO+ formyl, fra aldehyder, alkoholer og etere"),
    ("C2H5+", "C2H5+ ethyl", "C2H5+ etyl"),
    ("NO+", "NO+ from nitro compounds, nitrates and nitrites", "NO+ fra nitroforbindelser, nitrater og nitritter"),
    ("CH2O+", "CH2O+ methanal ion, from methoxy compounds", "CH2O+ metanalion, fra metoksyforbindelser"),
    ("CH4N+", "CH2=NH2+ iminium, base peak of primary amines RCH2NH2", "CH2=NH2+ iminium, basetopp for primære aminer RCH2NH2"),
    ("C2H6+", "C2H6+ molecular ion of ethane", "C2H6+ molekylion av etan"),
    ("CH3O+", "CH2=OH+ from primary alcohols, or CH3O+ from methyl ethers and esters", "CH2=OH+ fra primære alkoholer, eller CH3O+ fra metyletere og -estere"),
    ("O2+", "O2+ oxygen (air)", "O2+ oksygen (luft)"),
    ("CH4O+", "CH3OH+ molecular ion of methanol", "CH3OH+ molekylion av metanol"),
    ("S+", "S+ from sulfur compounds", "S+ fra svovelforbindelser"),
    ("HS+", "SH+ from thiols and sulfides", "SH+ fra tioler og sulfider"),
    ("H2S+", "H2S+ hydrogen sulfide, loss from thiols", "H2S+ hydrogensulfid, tap fra tioler"),
    ("Cl[35]+", "Cl+ chlorine-35, from chlorine compounds", "Cl+ klor-35, fra klorforbindelser"),
    ("HCl[35]+", "HCl+ hydrogen chloride, chlorine-35", "HCl+ hydrogenklorid, klor-35"),
    ("Cl[37]+", "Cl+ chlorine-37, one third of the 35 peak", "Cl+ klor-37, en tredel av 35-toppen"),
    ("HCl[37]+", "HCl+ hydrogen chloride, chlorine-37", "HCl+ hydrogenklorid, klor-37"),
    ("C3H3+", "C3H3+ propargyl or cyclopropenyl, from aromatics and alkynes", "C3H3+ propargyl eller syklopropenyl, fra aromater og alkyner"),
    ("C3H4+", "C3H4+ propyne or allene ion", "C3H4+ propyn- eller allenion"),
    ("C3H5+", "C3H5+ allyl, from alkenes and alkyl chains", "C3H5+ allyl, fra alkener og alkylkjeder"),
    ("C2H3N+", "CH3CN+ acetonitrile ion", "CH3CN+ acetonitrilion"),
    ("C2HO+", "HC=C=O+ from acetyl compounds", "HC=C=O+ fra acetylforbindelser"),
    ("C3H6+", "C3H6+ propene ion, from propyl chains and McLafferty loss", "C3H6+ propenion, fra propylkjeder og McLafferty-tap"),
    ("C2H2O+", "CH2=C=O+ ketene, from acetates and acetamides", "CH2=C=O+ keten, fra acetater og acetamider"),
    ("C2H4N+", "C2H4N+ from nitrogen compounds", "C2H4N+ fra nitrogenforbindelser"),
    ("C3H7+", "C3H7+ propyl or isopropyl", "C3H7+ propyl eller isopropyl"),
    ("C2H3O+", "CH3CO+ acetyl, base peak of methyl ketones and acetates", "CH3CO+ acetyl, basetopp for metylketoner og acetater"),
    ("CHNO+", "HNCO+ from amides and ureas", "HNCO+ fra amider og urea"),
    ("C2H6N+", "CH3CH=NH2+ iminium, from alpha-methyl amines", "CH3CH=NH2+ iminium, fra alfa-metylaminer"),
    ("CO2+", "CO2+ carbon dioxide, loss from acids, esters and carbonates", "CO2+ karbondioksid, tap fra syrer, estere og karbonater"),
    ("C2H4O+", "C2H4O+ ethanal ion, McLafferty ion of aldehydes", "C2H4O+ etanalion, McLafferty-ion for aldehyder"),
    ("CH2NO+", "CONH2+ carbamoyl, from primary amides", "CONH2+ karbamoyl, fra primære amider"),
    ("C3H8+", "C3H8+ molecular ion of propane", "C3H8+ molekylion av propan"),
    ("N2O+", "N2O+ dinitrogen oxide ion", "N2O+ dinitrogenoksidion"),
    ("CHO2+", "COOH+ carboxyl, from carboxylic acids", "COOH+ karboksyl, fra karboksylsyrer"),
    ("C2H5O+", "CH3CH=OH+ from secondary alcohols, or CH3OCH2+ from ethers", "CH3CH=OH+ fra sekundære alkoholer, eller CH3OCH2+ fra etere"),
    ("CHS+", "HCS+ from sulfur compounds", "HCS+ fra svovelforbindelser"),
    ("NO2+", "NO2+ from nitro compounds and nitrates", "NO2+ fra nitroforbindelser og nitrater"),
    ("C2H6O+", "C2H5OH+ molecular ion of ethanol or dimethyl ether", "C2H5OH+ molekylion av etanol eller dimetyleter"),
    ("CH2S+", "CH2=S+ from sulfur compounds", "CH2=S+ fra svovelforbindelser"),
    ("CH3S+", "CH2=SH+ or CH3S+ from thiols and methyl sulfides", "CH2=SH+ eller CH3S+ fra tioler og metylsulfider"),
    ("CH2Cl[35]+", "CH2Cl+ chloromethyl, chlorine-35", "CH2Cl+ klormetyl, klor-35"),
    ("CH2Cl[37]+", "CH2Cl+ chloromethyl, chlorine-37", "CH2Cl+ klormetyl, klor-37"),
    ("C4H2+", "C4H2+ from aromatic rings", "C4H2+ fra aromatiske ringer"),
    ("C4H3+", "C4H3+ from aromatic rings (51)", "C4H3+ fra aromatiske ringer (51)"),
    ("CH3Cl[35]+", "CH3Cl+ molecular ion of chloromethane, chlorine-35", "CH3Cl+ molekylion av klormetan, klor-35"),
    ("C4H4+", "C4H4+ from benzene rings", "C4H4+ fra benzenringer"),
    ("C4H5+", "C4H5+ from dienes and aromatics", "C4H5+ fra diener og aromater"),
    ("C4H6+", "C4H6+ butadiene ion", "C4H6+ butadienion"),
    ("C4H7+", "C4H7+ from alkenes and cycloalkanes", "C4H7+ fra alkener og sykloalkaner"),
    ("C3H3O+", "CH2=CHCO+ acryloyl, from cyclic ketones", "CH2=CHCO+ akryloyl, fra sykliske ketoner"),
    ("C4H8+", "C4H8+ butene ion, McLafferty loss of longer chains", "C4H8+ butenion, McLafferty-tap fra lengre kjeder"),
    ("C3H4O+", "C3H4O+ from cyclic ketones and acrolein", "C3H4O+ fra sykliske ketoner og akrolein"),
    ("C4H9+", "C4H9+ butyl or tert-butyl", "C4H9+ butyl eller tert-butyl"),
    ("C3H5O+", "C2H5CO+ propanoyl, from ethyl ketones and propanoates", "C2H5CO+ propanoyl, fra etylketoner og propanoater"),
    ("C3H8N+", "(CH3)2N=CH2+ or C2H5CH=NH2+ iminium, from amines", "(CH3)2N=CH2+ eller C2H5CH=NH2+ iminium, fra aminer"),
    ("C3H6O+", "C3H6O+ acetone ion, McLafferty ion of methyl ketones", "C3H6O+ acetonion, McLafferty-ion for metylketoner"),
    ("C4H10+", "C4H10+ molecular ion of butane", "C4H10+ molekylion av butan"),
    ("C2H3O2+", "COOCH3+ from methyl esters", "COOCH3+ fra metylestere"),
    ("C3H7O+", "(CH3)2C=OH+ or C2H5CH=OH+ from alcohols and ethers", "(CH3)2C=OH+ eller C2H5CH=OH+ fra alkoholer og etere"),
    ("C2H5NO+", "C2H5NO+ acetamide ion, McLafferty ion of amides", "C2H5NO+ acetamidion, McLafferty-ion for amider"),
    ("C2H4O2+", "C2H4O2+ acetic acid ion, McLafferty ion of carboxylic acids", "C2H4O2+ eddiksyreion, McLafferty-ion for karboksylsyrer"),
    ("C3H8O+", "C3H8O+ molecular ion of propanol", "C3H8O+ molekylion av propanol"),
    ("C2H5O2+", "CH3C(OH)2+ from acetates (double hydrogen shift)", "CH3C(OH)2+ fra acetater (dobbel hydrogenforskyvning)"),
    ("C2H5S+", "C2H5S+ from ethyl sulfides and thiols", "C2H5S+ fra etylsulfider og tioler"),
    ("C5H3+", "C5H3+ from aromatic rings", "C5H3+ fra aromatiske ringer"),
    ("C5H5+", "C5H5+ cyclopentadienyl, from tropylium and phenols", "C5H5+ syklopentadienyl, fra tropylium og fenoler"),
    ("C5H6+", "C5H6+ cyclopentadiene ion", "C5H6+ syklopentadienion"),
    ("C5H7+", "C5H7+ from cycloalkenes and terpenes", "C5H7+ fra sykloalkener og terpener"),
    ("CF3+", "CF3+ trifluoromethyl", "CF3+ trifluormetyl"),
    ("C5H9+", "C5H9+ from alkenes and cycloalkanes", "C5H9+ fra alkener og sykloalkaner"),
    ("C4H5O+", "C4H5O+ from unsaturated ketones", "C4H5O+ fra umettede ketoner"),
    ("C5H10+", "C5H10+ pentene ion", "C5H10+ pentenion"),
    ("C5H11+", "C5H11+ pentyl", "C5H11+ pentyl"),
    ("C4H7O+", "C3H7CO+ butanoyl, from propyl ketones and butanoates", "C3H7CO+ butanoyl, fra propylketoner og butanoater"),
    ("C4H8O+", "C4H8O+ molecular ion of butanone or butanal", "C4H8O+ molekylion av butanon eller butanal"),
    ("C4H10N+", "C4H10N+ iminium, from amines", "C4H10N+ iminium, fra aminer"),
    ("C3H5O2+", "COOC2H5+ from ethyl esters", "COOC2H5+ fra etylestere"),
    ("C3H9Si+", "Si(CH3)3+ trimethylsilyl, from TMS derivatives", "Si(CH3)3+ trimetylsilyl, fra TMS-derivater"),
    ("C4H9O+", "C4H9O+ oxonium ion, from alcohols and ethers", "C4H9O+ oksoniumion, fra alkoholer og etere"),
    ("C3H6O2+", "C3H6O2+ McLafferty ion of methyl esters", "C3H6O2+ McLafferty-ion for metylestere"),
    ("C6H4+", "C6H4+ benzyne ion, from disubstituted benzenes", "C6H4+ benzynion, fra disubstituerte benzener"),
    ("C6H5+", "C6H5+ phenyl", "C6H5+ fenyl"),
    ("C6H6+", "C6H6+ molecular ion of benzene", "C6H6+ molekylion av benzen"),
    ("C6H7+", "C6H7+ protonated benzene", "C6H7+ protonert benzen"),
    ("C5H5N+", "C5H5N+ molecular ion of pyridine", "C5H5N+ molekylion av pyridin"),
    ("Br[79]+", "Br+ bromine-79, from bromine compounds", "Br+ brom-79, fra bromforbindelser"),
    ("HBr[79]+", "HBr+ hydrogen bromide, bromine-79", "HBr+ hydrogenbromid, brom-79"),
    ("Br[81]+", "Br+ bromine-81, as strong as the 79 peak", "Br+ brom-81, like sterk som 79-toppen"),
    ("HBr[81]+", "HBr+ hydrogen bromide, bromine-81", "HBr+ hydrogenbromid, brom-81"),
    ("C6H9+", "C6H9+ from cyclohexenes", "C6H9+ fra sykloheksener"),
    ("C6H11+", "C6H11+ cyclohexyl, from cyclohexanes", "C6H11+ sykloheksyl, fra sykloheksaner"),
    ("CHCl[35]2+", "CHCl2+ from chloroform and dichloromethane", "CHCl2+ fra kloroform og diklormetan"),
    ("C6H12+", "C6H12+ molecular ion of cyclohexane or hexene", "C6H12+ molekylion av sykloheksan eller heksen"),
    ("C6H13+", "C6H13+ hexyl", "C6H13+ heksyl"),
    ("C5H9O+", "C4H9CO+ pentanoyl", "C4H9CO+ pentanoyl"),
    ("CH2Cl[35]2+", "CH2Cl2+ molecular ion of dichloromethane", "CH2Cl2+ molekylion av diklormetan"),
    ("C4H8O2+", "C4H8O2+ molecular ion of ethyl acetate or butanoic acid", "C4H8O2+ molekylion av etylacetat eller butansyre"),
    ("C7H7+", "C7H7+ tropylium (benzyl), from alkylbenzenes", "C7H7+ tropylium (benzyl), fra alkylbenzener"),
    ("C7H8+", "C7H8+ molecular ion of toluene", "C7H8+ molekylion av toluen"),
    ("C6H5O+", "C6H5O+ phenoxy", "C6H5O+ fenoksy"),
    ("C6H7N+", "C6H5NH2+ molecular ion of aniline", "C6H5NH2+ molekylion av anilin"),
    ("C6H6O+", "C6H5OH+ molecular ion of phenol", "C6H5OH+ molekylion av fenol"),
    ("C7H13+", "C7H13+ from cycloalkanes", "C7H13+ fra sykloalkaner"),
    ("C7H15+", "C7H15+ heptyl", "C7H15+ heptyl"),
    ("C7H5O+", "C6H5CO+ benzoyl, from benzoyl compounds", "C6H5CO+ benzoyl, fra benzoylforbindelser"),
    ("C8H9+", "C8H9+ methylbenzyl or phenylethyl", "C8H9+ metylbenzyl eller fenyletyl"),
    ("C7H6O+", "C7H6O+ molecular ion of benzaldehyde", "C7H6O+ molekylion av benzaldehyd"),
    ("C8H10+", "C8H10+ molecular ion of xylenes or ethylbenzene", "C8H10+ molekylion av xylener eller etylbenzen"),
    ("C7H7O+", "C7H7O+ hydroxybenzyl or methoxyphenyl", "C7H7O+ hydroksybenzyl eller metoksyfenyl"),
    ("C7H8O+", "C7H8O+ molecular ion of benzyl alcohol or anisole", "C7H8O+ molekylion av benzylalkohol eller anisol"),
    ("C6H5Cl[35]+", "C6H5Cl+ molecular ion of chlorobenzene, chlorine-35", "C6H5Cl+ molekylion av klorbenzen, klor-35"),
    ("C9H7+", "C9H7+ indenyl, from aromatics", "C9H7+ indenyl, fra aromater"),
    ("CCl[35]3+", "CCl3+ trichloromethyl, from chloroform and tetrachloromethane", "CCl3+ triklormetyl, fra kloroform og tetraklormetan"),
    ("C9H9+", "C9H9+ from substituted styrenes and indanes", "C9H9+ fra substituerte styrener og indaner"),
    ("C8H8O+", "C8H8O+ molecular ion of acetophenone", "C8H8O+ molekylion av acetofenon"),
    ("C9H11+", "C9H11+ from propylbenzenes and trimethylbenzenes", "C9H11+ fra propylbenzener og trimetylbenzener"),
    ("C7H5O2+", "C7H5O2+ from benzoates (loss of alkyl)", "C7H5O2+ fra benzoater (tap av alkyl)"),
    ("C7H6O2+", "C7H6O2+ molecular ion of benzoic acid", "C7H6O2+ molekylion av benzosyre"),
    ("C6H5NO2+", "C6H5NO2+ molecular ion of nitrobenzene", "C6H5NO2+ molekylion av nitrobenzen"),
    ("I[127]+", "I+ iodine, from iodine compounds", "I+ jod, fra jodforbindelser"),
    ("HI[127]+", "HI+ hydrogen iodide", "HI+ hydrogenjodid"),
    ("C10H8+", "C10H8+ molecular ion of naphthalene", "C10H8+ molekylion av naftalen"),
    ("C8H5O3+", "C8H5O3+ protonated phthalic anhydride, from phthalate plasticisers", "C8H5O3+ protonert ftalsyreanhydrid, fra ftalatmykgjørere"),
    ("C6H5Br[79]+", "C6H5Br+ molecular ion of bromobenzene, bromine-79", "C6H5Br+ molekylion av brombenzen, brom-79"),
]

SYMBOL = re.compile(r"([A-Z][a-z]?)(\[\d+\])?(\d*)")
MAIN_ISOTOPE = {"H": 1, "C": 12, "N": 14, "O": 16, "F": 19, "Si": 28, "P": 31, "S": 32,
                "Cl": 35, "Br": 79, "I": 127}


def isotope_formula(formula):
    """C2H5O+ -> C[12]2H[1]5O[16]+ (an isotope already named stays)."""
    body, charge = formula.rstrip("+-"), formula[len(formula.rstrip("+-")):]
    out = ""
    for symbol, mass, count in SYMBOL.findall(body):
        out += symbol + (mass or "[%d]" % MAIN_ISOTOPE[symbol]) + count
    return out + charge


def number(v):
    return ("%g" % v)


def write(path, source, records):
    lines = list(source)
    for rec in records:
        lines.append("\\")
        lines.extend(rec)
    lines.append("\\")
    with open(path, "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp1252"))


def main():
    out = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "dats", "datfiles", "atomdata")
    for lang, i, src in (("en", 0, IR_SOURCE), ("no", 1, IR_SOURCE_NO)):
        recs = []
        for g in IR:
            ranges = []
            for r in range(8):
                ranges += [number(g[4][r][0]), number(g[4][r][1])] if r < len(g[4]) else ["", ""]
            recs.append([g[i], "", g[2 + i]] + ranges)
        write(os.path.join(out, lang + "irdata.dat"), src, recs)
    for table, stem, srcs in ((H1, "hnmr.dat", (H_SOURCE, H_SOURCE_NO)),
                              (C13, "cnmr.dat", (C_SOURCE, C_SOURCE_NO))):
        for lang, i in (("en", 0), ("no", 1)):
            recs = []
            for g in table:
                shifts = [number(s) for s in g[5]] + [""] * (45 - len(g[5]))
                recs.append([g[i], g[2 + i], number(g[4])] + shifts + [""])
            write(os.path.join(out, lang + stem), srcs[i], recs)
    for lang, i, src in (("en", 0, MS_SOURCE), ("no", 1, MS_SOURCE_NO)):
        recs = [[isotope_formula(f), "", "", a[i]] + [""] * 5 for f, *a in MS]
        write(os.path.join(out, lang + "msfrag.dat"), src, recs)


if __name__ == "__main__":
    main()
