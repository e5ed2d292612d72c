function RunScript()
	WalkToPoint("reza", {x = "4600", y = "3020", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "DR_perspiration", loop = "-1", skin = "apron", dir = "-1", name = "reza"})
	WalkToPoint("reza", {x = "4200", y = "2900", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	ShowText("reza", {text = "AiTalk_ch2_random_repair_the_banister_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
