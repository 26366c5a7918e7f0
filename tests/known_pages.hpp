// The pages of a few known seeds, written out in full, and the text of any seed's page.
// The page for a seed must not change by a single byte on any platform,
// with any compiler or optimisation.
#pragma once

#include "page_of_seed.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The text of the page of a seed, as the program prints it.
inline std::string text_of_seed(std::uint32_t seed)
{
	// The page is held in a named local so that it stays alive while its text is read and copied
	// below. The seed is an unsigned 32-bit number, so a wider count of seconds has to be narrowed
	// before it gets here, and that conversion wraps modulo 2^32: 4294967296 would arrive as 0 and
	// give the page of seed 0, not a page of its own.
	const Page page = page_of_seed(seed);
	// The copy is made before page is destroyed at the end of the function, so the caller owns the
	// characters and may keep them for as long as it likes. Returning what text() gives without
	// the copy would tie the result to a local that is gone once the call returns. Nothing is
	// added or trimmed on the way: the blank after the last word stays, and no newline follows it.
	// A caller that compares the result with one of the literals below therefore needs no
	// adjustment on either side.
	return std::string(page.text());
}

// The compiler joins the adjacent literals into one string and puts nothing between them. The
// pieces are cut after 80 characters, not between words: the second ends in "e" and the third
// begins with "tiisr", which together make the word "etiisr". A blank at a seam must therefore be
// inside one of the two pieces, and it may be the first character of the later one, as in " dmrt".
// Rewrapping the lines is harmless only if the joined characters stay the same. The last piece
// ends with a blank, because a blank follows each word, the last one included.
inline constexpr std::string_view page_of_seed_0 =
    "eai gshoum puloba mepeup ius kmdadi chcom aru aawa aiir egg epucukg hkuiouh lpo "
    "uiubnaiu cuurusb ubgatbru rseeo tesnw rth ept aasoiumo ruwtwb hcphs hai amswge e"
    "tiisr kau sukcou gephn dauba broloik uwoice daebrkg bgumuio iaaker spruorp rma a"
    "ue bur uoti kg lbik gugaoia in htlmsrke solo bowhbsoi iubib dmodt aiiu mbo gslpr"
    "asa sunogua wlonuae sgwomla aoamigi kiknent ipiho pku ligrpoi omeiaoin mhp keota"
    "eo wpkiew erokegen adubeu skatilu ophltw dlttl owuhe lbnt kina reiikc stbmt auia"
    "c ntloio gcrromhe goaiamu ramah luk bheosuou bpbeuop wasoo eaurwa miuai wac ewcl"
    "se actpco ahsbld hao rkngneo iwb anotrhau oeubi urip eoreuur iokb malkcwe cthumw"
    "i hwloaon toe hiem ips ugopnks olnteuae mwamaist daoiuloi lmbrnce imagodat rckic"
    "wd noeou dduaiobp eas ihkuruup ulgeru eahii aapkagi gburro gwee ueu oua sburoe s"
    "uiap ihudnls ewtl leuo onr kaeau aeiee aohcpt pkuc hhuo coetub ulscce udouei uim"
    "wolow conu kkdsru adab iraieao etdre rwetaatt heinu edthaol useac waga oaiuaaa e"
    "auc koaprpw muekosw eaaomniw och opoiiecr wdalsd eigowgoe kaa agute wboa eenr ir"
    "l dcoeoo cemeaed cwmno iwiahm tocnep mcuowin bueetoee omc cei oshbdee cusarhl te"
    "oomoki ehnene eigcdn lewdcw llpu hak iesgbkro ilre sig ubgkpoo blelaa lapukdn ua"
    "uucu pida uada ikagww ogaiuuco paeu opacw mru aug obuplau oaii euo udikiila obra"
    "honu supm oincarup rlnnmue alhtir godobboe twit gambno ueek ueknm krsgh iuoge ai"
    "cpiobs sogdai ieabrt aebo prheso sugcwt dueaoo cwro aui tbsoe ruaehauu int wlbbc"
    "re puene eeo wikrtu eorcoho aeh ruw dlb acakaoal uadanw kopga oltma maepkb bwri "
    "rtpm iuion odpn gieww estkeac mlorec seeo piieui aiaiil ououam aim eathdwoo coia"
    "durr coumpele daiuio enual auaiho dabop iiium hioe atw enoei mee bswrb upbok pul"
    "ieluu amaihwot uauusgiu bweaucsc astngre rgidiru iek rknoia pcr uodtl ihuagb kei"
    "eurm aliacru psoorgn danbko steotau swaaopes ceiwhg brsclk mmo peuoiii oaorlu de"
    "snl icut aegu keohg uusaosdi uda igahrea two rnkpai hieoi dpaomrsg oaoicaa aigos"
    "e uokme odo idid euwlonru laoie epipouum uwgdwau paecul toekmulo ueob tadgepm aa"
    "ko birua uageea uciwhdm iololr as ekiehp uocenide lubgu amt indaihke caoh tbinuu"
    "i lcapnas ghueb hkweeuuh iruwniw igkeuel oeibbehi dksrgu mereng ire muulucub mdo"
    "ksco uidrrwwu iiene gwilgas sidloodp ukedgp euppw etn odt uupen ihn koit piac do"
    "k lecobtp leim pimiog aotle tip aaueou lpuioodb amotoiu ehbbir kls eiebo uwu oba"
    " dmrt eei sdmineir sweatlke gilhobs lucuhaoe nsapkg hki doow wpc unihuocc erca o"
    "oubaiie lldu pdm euge lbu ecowopi ooru iik moteoel oehuo iehi puabopko eocac cmi"
    "i irbadpui iau uuwgmnn lglh gaoauu obotu oagpuwa eea piie gmuh iuekump lemgkngw "
    "sdds kpwwekm cmuuk iituc biot slue hil koe oan waeac icimioo shalucim goidtukr l"
    "dedume tuneert sati masag biee smarboa tulr bemoaoe oeaic liad wpo uaog uoenbi g"
    "uouil ahetoa aoap doihoak eobdbp cduou meueiu erw iueaklen igm lpku blciia ebura"
    "aeo uwn gibt ote lim ouuia epaabiug drp tetcku euei wsimdo bkocp etnbgism oeonei"
    " buutoeu wbeirchw nbp mgwls toepn kikuooi giiu ummuowie gbhkmr mkswbk gduhueaw p"
    "ai eunce ungc okc pmglw uiw ehion moh isreat iac koinlg apn enmdact ukipuuu heap"
    "gw hihlewo nohrk diraloki iiii lesuucr aap uorcd onaedrh coe hse uostsu pww eeoo"
    "dhw iuauua onlbuau lae oake ngub eslrd eim amuiotuw ocoatru rbug nmte ibsep cet "
    "mnuadomu oao ";

// This is the page of the seed right after 0, and it differs from the first word on: "huplcg"
// here, "eai" there. A generator that dropped the lowest bit of its seed would give both seeds one
// page and so could match only one of the two texts. The seams work as in the page above: "emndo"
// and "pw" join into "emndopw", while the piece that begins with " ica" supplies the blank that
// ends the word "ceddc" before it. Removing that leading blank would merge two words and leave the
// text one byte short.
inline constexpr std::string_view page_of_seed_1 =
    "huplcg iooae inuuo hslawi uheaeli egk kbmarhht eoe opacocsm wluullw eslgoi emndo"
    "pw iohpmh iigwk mmdaeu iaocahad mmmo seiuau hgidki sbnnee asorkdcs ign udbb oohc"
    "cwua pacb aahtiri eniuiutm kdeuo dipgp oon rbtmsccd iioii hwdmed dekub cemell tn"
    "goudi kiupos soglabu unuiuhoi dluuo bmeas ise touhu eacitoo eoeal gkut ruuw upbn"
    "r imu uuucgolp deiarpi uoco leu oaoegi hhase oaiakgb omopeuo oaa oiegtl awn ioki"
    "iu iorosa weobsaun wnri tsueubed ksiiod eshu gshoieai esiboa awuo sieiuha aei so"
    "wep hwrkaoc beiua rtooic pcg eiapiio abiuaeet eoghda immecah haidaoim tuutdlel r"
    "lai dbe cge adu aoamhl hnou oncoen aabmwn ugpkidra eus irrshw mmroar wigimnuw po"
    "dokd hwockue ouskab wkaeia ohahi okbunaa eeugunec kuegbm hueb aaabi akhea bueeu "
    "hutbniea iicil egu kagliiu wna dapiba erui pnups ocm aiuooso heubo uge tsgh lau "
    "asoakspk mok ciool eaglooat lupkd oiahupom iduradha dilcekku capr hiieumou ceddc"
    " ica beu liihmuu uoaeae arounu aib bnacond mdueeois bgd onng ohemoc igeoeuu ieua"
    " iuaon uhsomnm ribb ast aurieoo cbchwea wgcuwki poiapsc pogscw maedh inoehgp aot"
    "a lsikeaia ouhpe labaoel rgomrui kgmo eeugtdc ieeuttsg lrktme awrl aru ekpeuauo "
    "ektlai emu spole aaaese nb wim urksec gnbr oigeli peuiact nubhaubg uimec oeorh a"
    "ub caicuewt imcrgr ahao uugut mnaleei acsao hownara rsoararo uwa ural euaps uuoa"
    "pggw nihh oswwbu elau iudioi grag ltwhnoco goaur sphkw gimi caoeueu ubn meiwr au"
    "k ogg eckidgri suuhn lggtm eueosae oru nab omelu slo ltmoeo lubkag igwk gpe ncid"
    "pdlu rikohiu arsm ima glluend meidi nnhbooi iuktna saauahsc cteur nuh lboak owl "
    "ilmdas arioeau gmk eouua ooiebb dcn laima pnd dpo ehao ucsuloa lup resw ipkua sa"
    "iiop cetooken iiolso cpp waou gok obmu eeepp pbuuo eecpr eanmeko eiiocae unsem a"
    "oku dihr sgnps doutehi ticoa pdeeac igeem ebouk aatpb buomselu chwhnl meaikk war"
    "utiak teounmuo nueolrnr cuoi owirpt mitor iam nctppm ouii gaueruao auwooa aukdc "
    "titon biciri wspplu ecp iichci iuegwei oesgoe daricuoo ecsucc becpe iigehmo iesb"
    "e eouiladu oaa uoog apou kiurep rnib ruaoogia awct hdulap mia utie eh icucrauu o"
    "wchameo rhue lnp baic lid eid oogu ipt uapodiai khieud wmb ekakcuim gucooe iwolo"
    "pc igiiman mwhkg emmee tiwcuae mrigon pauwgou agsku ewwbon oaotiwmo boompue kdc "
    "shesn edi wuie kohwauc atme uhuee auia gdugduam aeooiwu uupb nsmu dgabu sehesau "
    "rhonta idbe aoiboad gsbeoos alueo prgms dbnud meiulao euouuc nutgo diae tuui eiu"
    "murdo ceusmap cgtigt ugpeiw bcgerm tsinu rslcii umdohwau ioi eeawluau tuupeath c"
    "ewkuea geuco aonipr deoam euic err drmusub optuhpgl aiie lunon pre ukgeuh uei ui"
    "ober gnw uw ugwow godbai ieow uklm eubnhs auwep loogrd thha ioa alhuod wae ahtrh"
    " ebge ooeppe nikue suuat dbla laocr tii enwwueb rund ewn kbuga rhumi aou solbu e"
    "sg amap oohpgig waahebeb wuplco sbwrteu ottaoih ledaiiu eueaan uowis uiir als ad"
    "te kolir ucep wmedpmnu uaa rmmat emmhaoi baa mih mlpptt ieple ourr ihsunili duk "
    "chiimi mohs ciundoua onteeo wrtbbu aaobasil tbegr heaak gileut ue ago spibemi si"
    "em wotremc rra iega bkiwde rka swn eneaoad spau uitec go lupkoue dias astu tuugl"
    "db agnp udnudime rralkhd udbcseb pourdg obiceo pwori eebihpne edutgc ipweudb hhd"
    "u caouu erpaaug ugp okiwko kano aguigc ooau iduukewb wiltarbw eutu anhk ahhprw l"
    "oi at uouseat drikcoe ouoritow rnoucu aur hkaktbl sihm nediwtua ochmo ";

// The seed is 2^32 - 1, the largest that std::uint32_t holds, with every bit set. Arithmetic on it
// that is meant to wrap modulo 2^32 goes wrong here first if it is done in a type that wraps
// differently or not at all; in a signed 32-bit type the same bits mean -1. Since the top bit of a
// seed has no effect on the page, 4294967295 - 2147483648 = 2147483647 must give this same text.
// The seam after "mshmouon" has its blank at the start of the next piece.
inline constexpr std::string_view page_of_seed_4294967295 =
    "heeep gbwh rneta miildii euesdk gesm eioeue bgi nghldgoa otew iwha bmbl mshmouon"
    " umoitc okeck eabieu okeru aap ahwh eos uoo scir ele ubu sob uhast iuiau undaoi "
    "dkeae kisuie osaaer rkuolcua bus anlua cochup mbikng apica moile acwgeg awgownss"
    " uko med apinwueg omeia rgk iih cere ianiorme uklulpko ceokrdar kapnkt enagguil "
    "aaeoal eiicdcas rbse sittob thhtu cumdt aecd amo urebm gmwdee ulgk ulodsa dioa o"
    "au euwowrao hbm hrpil ool srcormoa kcs wac ipiiwc iocso smeuulug isom iegg eoui "
    "wkokmre upiihc buciaie huilcelu wuouabb rdp cauh ebgduoun rmobgo auaubg mik mdir"
    "smah peeec useoctcd ari oshsa ihhiir bainopn dcorit pouicuud aiwca aprgiu daoct "
    "ewui ohabgchl eoise oai lemu gcallha sat kadegb aiau ebonng iweauupl piu dwa paa"
    "uttc ihe eocibe aioiobet eenaou awuaki uhie ginouwa cni hool oeaaoobr epa ekpmbg"
    "me pseiudha ouubele baaut aos ata uisk eacanghb obbleket leiugoti iuoug ctopruda"
    " wwwt aha lode lwowi uawlittr oiloareb aigb cahsge nae cpcomwn louurs eprilral l"
    "spisug iachio ioc uhabo lmnicncr swum hnrmouk waebo uolss uooiaiu ucageae gawaua"
    "a gttbmwe auturd ukeren esktmli suge mamio eod atuekck eaedlhe hoib pmitwnk pwkr"
    "rdp arugk ged anio ksuaesi omuna ohkupb eum doaio ekemousu eligdw onou ucehbgga "
    "hdcioadt baoid eibt rctnt lmeepia chaaos llico uec narrnt eio wca iigb baaupswl "
    "naouai smtai tmi arw earaphi wulea cauaeuha iea eouhu cirelid ahorod wwoueuai bc"
    "aa tckm aiwt acrlu stskoal dobiub ari aeni tmopscuk oeinl lluid oakepse thmis ia"
    "dd tguns uaakr ula iuro doal aatp okiagh nknsepn wpon gckoo eoilh bwsucp cmbdio "
    "weu uksas tgiag cuneag ugned oroskoi uibduos ueoparni mspmuaho iomi kirlih gad g"
    "es iieo cubaiggn app ubosm iar ouocapsa lgpnact eohan uonokttw ammer awrebi acla"
    "no eumeemim smglirug ioreaoe lu gwutnno wboodr geokbi wioh agao sudeo eweiu teih"
    "nwu uogo kuuimiem kaaouoru oludoo ahn waui cor ghp otouuuca sokpiis leu awsuconi"
    " dhigb uceaiid mbulohl iuenin untapmsi ecapt lkseu wati mpcsu umlgda urs btnauin"
    " iboml tbueaun lpdh leebiscd dewhhh nsdp idoauto iowuuowm apgaocab aoesnoe gpadr"
    "n oghior deisdwi hcugtkei semgio iieecci iuadaeiu uhi umiar ewtsucal oclkua oaua"
    "eban eaob oie oscon pkkgim hrwalc stnemsas bwocnl alas idewgwk coota uuoddi iwe "
    "oeuheloa hom oha lllerlwo cemebiw ppuaou ruoal atucoe ebesa ipuosw eweebl eub pp"
    "lb eokeo nkuiku hggou wopn rsgwi uwubg wploo ourpgnio heaie sbgeug uuetm bbdroni"
    " neit ksaan ooii oa ecc oonln bgnu idoumook wgb komisd pkc dptlh gkswkc uwieh ob"
    "eeapkn spew top henbn ebuekowr ghoo ueloaabi ohnsc chra urr epscel klntnpe kcht "
    "nigpgew osb irg hkg boiegw geoig iwkaw wirbcalg ieoh unlgdp imdishwi hcobaloi hk"
    "inl ldaksab ggakrk ciaoigu uawu tkci oalew oceop kleuobl luobee aghbil utbhiu rn"
    "tew lkkooi ooawiioe iokaa ocbmca iopcdg gbor aaauo taee tno iwaoroac tmtoshcm gp"
    "oet csbiilsk erd muido iwmc ibpilc anaoobp awtpkl ioacr ohku omal kaaimc taosek "
    "aeianoe sebs ece logled uea dinustu hupc drhomw natlmmu uios ptrde eaumad eaieor"
    "o ataaith daseawlu wbi nnkte imwre onbutubo erepewo eeloh rgeuaaog dcgedke totgd"
    " ueuowedl wliobkw wibuwie dbe ikl ewclu eedeeeo anirup pir inoua dcb asa eclm ew"
    "sha bora ohoot mihoipw siiooib hsbokw ehe uhween caueie molmue kdedpka emha sora"
    "kmop eew oragkthp kwk lpon ooop tlwlmund kahhic iumug eeuide pbeoium monotaar ar"
    "eemegd uwr oamrtp puelo ";

// 2026-12-31 00:00:00 UTC.
inline constexpr std::string_view page_of_second_1798675200 =
    "bhoghea ems usntic eneiluh bwhii bdlc tcpcde keenou blte ipekoai daues edg bolut"
    "uas ehahulmu sueoal mng tokheuld oug hwokme waus due wel lewmeic ukoerpu eahuie "
    "hdh gponos rota bheuei dtti gcd sllra amiunp gii uulrk rusaehhr tiab ume eie eao"
    " haae tiomeup mnseo uct kpsriwc boohccoo roiewr ccgunk couce cikourt rslurrs kme"
    "tbu dul oslkp rmu naauggkr tuu otel rmewunht rip kaee eiosdiiu dcmidua epkiopbo "
    "gecpupuc haookiln aec dobkina oiiceui okss wreoc tia tiuig miutep auo odweiko ec"
    "dita blesdb ewdouue ltdca eic ppooi ithudbr ouasero iiwhih uaolrw eppna odkh gek"
    "a sabmeh rpwh uwtkl etias owhaebae omdi onuiwtn boudbhbl tnouwe coeoriiu sdpr nt"
    "gk auep eseutmkb kbm siu tcck some peas agcdo ricousau ckc dsuk irac lsua nga ds"
    "nndh aud bbuao upopui ncaaam ret neutt euaiudpg tkksodu inap msugdpi dkws ceaudl"
    "d ooesuic oaucod riuo uau kacan plmum epoeo ocecd ibwacew rhuekenu namcgooe aard"
    "su ouuh oaa dcad okeei tego pkrs ctaar dlih urwiitun iiitpeb okhdih rhb owa cbkw"
    " enu aga engwmi daiuri okbkuoc lgc aocut stm nwkni itolud moescwsk luos ooelemi "
    "wlo hbutiol sabpni lel uklgw dbe oau epiaea aoueg nmako paa dbluptd noadkia eopc"
    " silbuh dpaueeiw aaumhai eiiglib snlicknn hunasai giello karn gosboh iagabu uaii"
    "ea roo mwkab lioaapin kubwep gouusi lsbtusk oaoaeomh ehuaa eile agrl suduu ouldu"
    "ca mebwan wmeon sewoik hcgdasos ing gibpicua eii ene rhido uec abkl eunou gikrii"
    "eg boaimd mmeen suiktam aeaiiemn oooeamc awmuhkm ubmcklha ildmuuth oimri tuo wlt"
    "mh goe uiutkgi piueoag gaoiu eoesskiu kuiura uonam irutn oaecspdl oiuieiw aeah t"
    "puaih iupou kteiiint agiw suuuichb oik poamb aoswiub ub rwapa oeiwt seoeeerr pus"
    "duuei imeku egoce atwl kwpeamii luho uhammuob oemn aikmmee uoaundig maukkame csu"
    "how koaekup cal hepcleso gaaso boipwa mad uun slcgu iro hge nnp ukau aigeeseb ia"
    "k uete uepctbak eittdto ciiaane nmrash dsers iinelia gei euabe upomo luhrdsa sga"
    "d trih lmb nbbusc hnai muadwuni lgioaoae scgaoob uedut sigd siackw sbdng upnreti"
    "k ecbi wcna eibb ellkegc eop oegruue oaet oll eunistod ucub ikdeau nroecaoi ntec"
    "ouoe kimhtswr cgec ohiwgkra mroaetor orraa laekuk ewwpi bomondns encswba tducbau"
    " bipico miutma oackbdo ouaihsm eagdi esau bhokpirm etnads arheewdp kau kkocmi al"
    "hbh umndebad ael urbsaa ieohm cpuodab lwiiuk whp uuiooglu uawsripr wdrdhcc amuo "
    "eabdg ponuebpi okoma esudgt awell ggecc lggnae taceohom nikb rdetaiku kme craue "
    "hiuauco tltn aue lunaoibo agoc eonutu tumkusip uauew ahao uaiip whnouhe iknon ht"
    "raan wtwupa crslnu knggm ohbaiuac ooeued scueo poup msoiau rakbp wwuwu nallmo ai"
    "isei auht rbpeea ikict geemiaou uab sea kiau nhaa oiraiol esaeglli lomnnr rahcad"
    "u sppeek abamok aseoteo bie hwpme ikwpecu oudorcg uoswdung pmgoaa iepcu tke ulw "
    "olkkaam pieo uiu okebaip awan bnacwd tldkksoa tstto iniuwul uiag kedu eahed oru "
    "poaeko agcikn ogiuuawh knucuuu mursol siw aobac hioeenwl oopnet cgioe nubua bbgi"
    "p nuhg lnk huoocm aubodl aeie oioiku oilp aulogin hcb gdgdal uuergo eunuoaw uua "
    "kraao bcrwl lnieblr aiwuho rke ouhgd eka rbricedm apw woieimg saibpl iarwaueo or"
    "e emeotk ghb epiwhr lwpbuaau ccebc cpgrps eidoa deoiww anwgc oonst rokenka ubmm "
    "eip mttc wrt lusdsega ubuusuwg wkobhee teiec usdhowpc mek rnhwepo tine cihd eime"
    "aheu icgabc eroeaga wih mesu rddch temuhow mliieeps oawaaos msaaw mueicaoi lloek"
    "h psliumn eigoe ueooetrl nwlkugou kcin ";

// Pairs a seed with the complete text expected for it. The struct is an aggregate, so the rows of
// known_pages fill it by position, seed first and then text; the order of the fields has to match
// the rows. Both fields are usable in constant expressions, which lets the whole table be
// constexpr. The table states its length as 5, and a new row means raising that number too: a
// sixth row under the old length does not compile, while a length of 6 with five rows would
// silently add an entry with seed 0 and an empty text.
struct KnownPage {
	// The unsigned type lets the table hold seeds from the upper half of the range: 2147483648 and
	// 4294967295 do not fit in a signed 32-bit integer, and braces would reject them there as
	// narrowing. The rows take in both ends of the range, 0 and 2^32 - 1. The seed that stands for
	// a second of the clock counts seconds since the start of 1970: 1798675200 is 20818 days of
	// 86400 seconds exactly, so it falls on a midnight in UTC, and it is still below 2^31.
	std::uint32_t seed;
	// A view that owns nothing. It points at string literals, which live as long as the program,
	// so entries can be copied freely and two of them can share one text, as seeds 0 and
	// 2147483648 do; an edit to that literal changes what is expected for both. Do not fill it
	// from a temporary such as the result of text_of_seed, whose characters are gone at the end of
	// the statement. Comparing it with a std::string checks the length and every byte, so a lost
	// final blank counts as a difference.
	std::string_view text;
};

// Seeds 0 and 2^31 give the same page: the generator hands out bits 16 to
// 30 of its state, and the top bit of a seed never reaches them.
inline constexpr std::array<KnownPage, 5> known_pages{{
    {0U, page_of_seed_0},
    {1U, page_of_seed_1},
    {2147483648U, page_of_seed_0},
    {4294967295U, page_of_seed_4294967295},
    {1798675200U, page_of_second_1798675200},
}};
