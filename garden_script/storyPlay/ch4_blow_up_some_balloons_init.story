function RunScript()
	SetBirdToPoint("reza", {x = "7800", y = "6050", skin = "apron", animation = "", delay = "0"})
	SetBirdToPoint("george", {x = "8250", y = "6100", skin = "", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "8000", y = "5750", time = "1", canvScale = "0.6", delay = "1"})
	ExcuteRepair("reza", {questId = "ch4_blow_up_some_balloons", state = "init", auto = "true"})
	PlayAnimation("reza", {animation = "UR_happy", loop = "-1", skin = "default", dir = "1", name = "reza"})
	StartDrama("reza", {id = "ch4_blow_up_some_balloons_init"})
	AddLastAction()
end
