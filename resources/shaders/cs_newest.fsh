// Clone-stamp layer stroke: the source view (first texture) laid over the layer copy (second) through the brush (third texture's alpha).
precision mediump float;

varying vec2 m;
varying vec2 Lb;
varying vec2 Mb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform sampler2D Tb;

void main()
{
	vec4 source = texture2D(Nb, m);
	vec4 layer = texture2D(Qb, Lb);
	float a = source.a * texture2D(Tb, Mb).a;
	float alpha = a + layer.a * (1.0 - a);
	vec3 rgb = alpha > 0.0 ? (source.rgb * a + layer.rgb * layer.a * (1.0 - a)) / alpha : vec3(0.0);
	gl_FragColor = vec4(rgb, alpha);
}
